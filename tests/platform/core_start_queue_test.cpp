#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;

// Notes its start and update; a test may hang work on its start.
class Starter : public Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    std::function<void()> onStart;
    void start() override {
        journal->push_back(tag + ".start");
        if (onStart) onStart();
    }
    void update() override { journal->push_back(tag + ".update"); }
};

// Three components on objects of their own, created a, b, c in that order,
// each of them disabled until a case says otherwise. Frames are 0.01 s, so
// the first frame runs no fixed step and has one start pass, right before
// update.
std::vector<Starter*> makeThree(Scene& scene, Journal& journal) {
    std::vector<Starter*> made;
    for (const char* tag : {"a", "b", "c"}) {
        auto* s = scene.createObject(tag).addComponent<Starter>();
        s->journal = &journal;
        s->tag = tag;
        s->setEnabled(false);
        made.push_back(s);
    }
    return made;
}

Starter& pick(const std::vector<Starter*>& three, char tag) { return *three[static_cast<size_t>(tag - 'a')]; }

class CoreStartQueue : public testing::Test {
protected:
    Starter& at(char tag) { return pick(starters, tag); }

    Journal journal;
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<Starter*> starters = makeThree(scene, journal);
};

}  // namespace

// Starts come in creation order whatever order the components went live in,
// and a component that went live and left again before the pass does not
// start until it is back.
TEST_F(CoreStartQueue, StartsFollowCreationOrderNotEnableOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, bool>> beforeFrame;  // setEnabled calls, in order
        Journal expected;
    } cases[] = {
        {"enabled newest first", {{'c', true}, {'a', true}, {'b', true}},
         {"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"}},
        {"oldest enabled last", {{'b', true}, {'c', true}, {'a', true}},
         {"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"}},
        {"toggled before the pass", {{'b', true}, {'b', false}, {'a', true}, {'b', true}, {'b', false}, {'b', true}},
         {"a.start", "b.start", "a.update", "b.update"}},
        {"gone again before the pass", {{'a', true}, {'c', true}, {'a', false}}, {"c.start", "c.update"}},
    };
    for (const Case& c : cases) {
        Journal j;
        Engine e;
        std::vector<Starter*> made = makeThree(e.scene(), j);
        for (auto [tag, on] : c.beforeFrame) pick(made, tag).setEnabled(on);
        e.frame(0.01);
        EXPECT_EQ(j, c.expected) << c.name;
        // Nothing starts twice, and a late enable still starts before its first update.
        for (Starter* s : made) s->setEnabled(true);
        j.clear();
        e.frame(0.01);
        Journal second;
        for (Starter* s : made) {
            bool startedBefore = std::find(c.expected.begin(), c.expected.end(), s->tag + ".start") != c.expected.end();
            if (!startedBefore) second.push_back(s->tag + ".start");
        }
        for (Starter* s : made) second.push_back(s->tag + ".update");
        EXPECT_EQ(j, second) << c.name;
    }
}

// What a start() does to the others, against a walk over the creation order:
// a component that goes live ahead of the running one starts in the same
// pass, one behind it in the next pass (before its first update either way).
TEST_F(CoreStartQueue, GoingLiveDuringAStartPass) {
    struct Case {
        const char* name;
        char running;  // enabled before the frame; its start enables the other
        char other;
        Journal firstFrame;
        Journal secondFrame;
    } cases[] = {
        {"ahead", 'a', 'c', {"a.start", "c.start", "a.update", "c.update"}, {"a.update", "c.update"}},
        {"behind", 'c', 'a', {"c.start", "c.update"}, {"a.start", "a.update", "c.update"}},
        {"next to it, behind", 'b', 'a', {"b.start", "b.update"}, {"a.start", "a.update", "b.update"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        Engine e;
        std::vector<Starter*> made = makeThree(e.scene(), journal);
        Starter* other = &pick(made, c.other);
        Starter* running = &pick(made, c.running);
        running->onStart = [other] { other->setEnabled(true); };
        running->setEnabled(true);
        e.frame(0.01);
        EXPECT_EQ(journal, c.firstFrame) << c.name;
        journal.clear();
        e.frame(0.01);
        EXPECT_EQ(journal, c.secondFrame) << c.name;
    }
}

TEST_F(CoreStartQueue, ComponentsMadeInStartStartInTheSamePass) {
    at('a').onStart = [this] {
        auto* made = scene.createObject("made").addComponent<Starter>();
        made->journal = &journal;
        made->tag = "made";
    };
    at('a').setEnabled(true);
    at('b').setEnabled(true);
    engine.frame(0.01);
    // It is in the update pass that follows, having started.
    EXPECT_EQ(journal, (Journal{"a.start", "b.start", "made.start", "a.update", "b.update", "made.update"}));
}

TEST_F(CoreStartQueue, DestroyedOrDisabledBeforeThePassNeverStarts) {
    at('a').setEnabled(true);
    at('b').setEnabled(true);
    at('c').setEnabled(true);
    Ref<Starter> a(at('a'));
    destroy(at('a').gameObject());
    destroy(at('b'));
    at('c').setEnabled(false);
    engine.frame(0.01);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(a.isNone());
    at('c').setEnabled(true);
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"c.start", "c.update"}));
}

// A child moved out from under a parent destroyed this frame is no longer
// being destroyed. Skipped by the start pass of the fixed step while its
// parent was doomed, it starts in the pass before update, although nothing
// else went live in between.
TEST_F(CoreStartQueue, RescuedFromADoomedParentStartsInTheNextPass) {
    class Rescuer : public Component {
    public:
        Ref<Transform> child;
        void fixedUpdate() override {
            if (Transform* t = child.get()) t->setParent(nullptr);
        }
    };
    GameObject& parent = scene.createObject("parent");
    at('b').transform().setParent(&parent.transform());
    scene.createObject("rescuer").addComponent<Rescuer>()->child = Ref<Transform>(at('b').transform());
    engine.frame(0.01);
    at('b').setEnabled(true);
    destroy(parent);
    ASSERT_TRUE(at('b').gameObject().isBeingDestroyed());

    engine.frame(0.01);  // one fixed step: its start pass skips b, then b is moved out
    EXPECT_EQ(at('b').transform().parent(), nullptr);
    EXPECT_FALSE(at('b').gameObject().isBeingDestroyed());
    EXPECT_EQ(journal, (Journal{"b.start", "b.update"}));
    journal.clear();
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"b.update"}));
}
