/*
 * An id is a slot index with a generation, and this test checks that stale or made-up ids resolve
 * to null. It destroys an object, lets new ones take over the freed slots, then runs old, live and
 * invented ids through one table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

using namespace vk;

namespace {

class Probe : public Component {};

}  // namespace

// What an id resolves to: only the object that holds the slot with that
// generation, never a newer holder of the slot, an id from nowhere or none.
TEST(CoreObjectId, ResolvesOnlyTheLiveHolder) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& dead = scene.createObject("dead");
    // Ids are copied out now, because the object and its component are gone after the frame below.
    ObjectId deadId = dead.id();
    ObjectId deadProbeId = dead.addComponent<Probe>()->id();
    destroy(dead);
    // Destruction is carried out by the frame, and only then can the slots be taken again.
    engine.frame(0.01);
    // New objects take the freed slots.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 4; ++i) fresh.push_back(&scene.createObject("fresh" + std::to_string(i)));
    GameObject& live = scene.createObject("live");
    auto* probe = live.addComponent<Probe>();

    struct Case {
        const char* name;
        ObjectId id;
        Object* expected;
    } cases[] = {
        {"none", ObjectId{}, nullptr},
        {"none in a used slot", ObjectId{live.id().index, 0}, nullptr},
        {"live object", live.id(), &live},
        {"live component", probe->id(), probe},
        {"older generation of a reused slot", deadId, nullptr},
        {"older component generation", deadProbeId, nullptr},
        {"newer generation than the slot's", ObjectId{live.id().index, live.id().generation + 1}, nullptr},
        {"slot past the table", ObjectId{0xfffffff0u, 1}, nullptr},
        {"through the packed form", ObjectId::fromPacked(live.id().packed()), &live},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Object::resolve(c.id), c.expected) << c.name;
    }
    // If no new object had landed in a freed slot, the two older-generation rows would pass
    // without testing reuse.
    bool reused = false;
    for (GameObject* g : fresh) reused |= g->id().index == deadId.index || g->id().index == deadProbeId.index;
    EXPECT_TRUE(reused);
    Ref<Probe> ref(probe);
    EXPECT_EQ(ref.get(), probe);
    destroy(*probe);
    engine.frame(0.01);
    EXPECT_EQ(ref.get(), nullptr);
}
