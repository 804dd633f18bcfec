#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;
namespace hooks = frame_hooks;

// Every way a component can come by its per-frame hooks. The passes visit
// only the types the mask names, so a way the mask misses would silently
// stop a behaviour from running.
class Noted : public Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    void note(const char* what) { journal->push_back(tag + "." + what); }
};

class Quiet : public Noted {};

class UpdateOnly : public Noted {
public:
    void update() override { note("update"); }
};

class AllThree : public Noted {
public:
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
};

// The override is the base's; the type itself adds none.
class FromBase : public AllThree {};

// Adds one of its own on top of the base's update.
class BaseAndOwn : public UpdateOnly {
public:
    void lateUpdate() override { note("lateUpdate"); }
};

class PrivateOverride : public Noted {
    void fixedUpdate() override { note("fixedUpdate"); }
};

class Overloaded : public Noted {
public:
    void update() override { note("update"); }
    void update(int) {}
};

class FinalOverride final : public Noted {
public:
    void lateUpdate() final { note("lateUpdate"); }
};

template <class Base>
class Templated : public Base {
public:
    void update() override { this->note("update"); }
};

struct PassCase {
    const char* name;
    uint8_t expectedMask;
    Journal expectedFrame;  // one fixed step, then update and lateUpdate
    Noted* (*add)(GameObject&);
    uint8_t (*maskOf)();
};

template <class T>
Noted* addNoted(GameObject& g) {
    return g.addComponent<T>();
}

class PassHooks : public testing::TestWithParam<PassCase> {
protected:
    Journal journal;
    Engine engine;
    Scene& scene = engine.scene();
};

TEST_P(PassHooks, EveryWayOfOverridingIsCalled) {
    const PassCase& c = GetParam();
    EXPECT_EQ(c.maskOf(), c.expectedMask);
    Noted* n = c.add(scene.createObject("g"));
    n->journal = &journal;
    n->tag = "c";
    EXPECT_EQ(n->frameHooks(), c.expectedMask);
    engine.frame(0.02);
    EXPECT_EQ(journal, c.expectedFrame);
}

constexpr uint8_t kAll = hooks::kAll;

INSTANTIATE_TEST_SUITE_P(
    Table, PassHooks,
    testing::Values(
        PassCase{"Quiet", 0, {}, addNoted<Quiet>, frameHooksOf<Quiet>},
        PassCase{"UpdateOnly", hooks::kUpdate, {"c.update"}, addNoted<UpdateOnly>, frameHooksOf<UpdateOnly>},
        PassCase{"AllThree", kAll, {"c.fixedUpdate", "c.update", "c.lateUpdate"}, addNoted<AllThree>,
                 frameHooksOf<AllThree>},
        PassCase{"InheritedFromBase", kAll, {"c.fixedUpdate", "c.update", "c.lateUpdate"}, addNoted<FromBase>,
                 frameHooksOf<FromBase>},
        PassCase{"BaseAndOwn", hooks::kUpdate | hooks::kLateUpdate, {"c.update", "c.lateUpdate"},
                 addNoted<BaseAndOwn>, frameHooksOf<BaseAndOwn>},
        // A name it cannot take the address of counts as overridden: always called.
        PassCase{"PrivateOverride", hooks::kFixedUpdate, {"c.fixedUpdate"}, addNoted<PrivateOverride>,
                 frameHooksOf<PrivateOverride>},
        PassCase{"OverloadedName", hooks::kUpdate, {"c.update"}, addNoted<Overloaded>, frameHooksOf<Overloaded>},
        PassCase{"FinalOverride", hooks::kLateUpdate, {"c.lateUpdate"}, addNoted<FinalOverride>,
                 frameHooksOf<FinalOverride>},
        PassCase{"ClassTemplate", hooks::kUpdate, {"c.update"}, addNoted<Templated<Noted>>,
                 frameHooksOf<Templated<Noted>>}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PassHookMasks, TheTransformAndTheBaseHaveNone) {
    EXPECT_EQ(frameHooksOf<Transform>(), 0);
    EXPECT_EQ(frameHooksOf<Component>(), 0);
}

// Components with different hooks side by side: each pass keeps creation
// order among those it visits, and one added during a pass (here by the
// first component's update, ahead of later ones in the list) waits for the
// next pass.
TEST(PassHookOrder, EachPassKeepsCreationOrder) {
    class Spawner : public Noted {
    public:
        bool spawned = false;
        void update() override {
            note("update");
            if (spawned) return;
            spawned = true;
            auto* late = gameObject().addComponent<AllThree>();
            late->journal = journal;
            late->tag = "new";
        }
    };
    Journal journal;
    Engine engine;
    Scene& scene = engine.scene();
    auto add = [&](Noted* n, const char* tag) {
        n->journal = &journal;
        n->tag = tag;
    };
    add(scene.createObject("a").addComponent<Spawner>(), "a");
    add(scene.createObject("b").addComponent<FinalOverride>(), "b");
    add(scene.createObject("c").addComponent<Quiet>(), "c");
    add(scene.createObject("d").addComponent<FromBase>(), "d");
    add(scene.createObject("e").addComponent<BaseAndOwn>(), "e");

    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"d.fixedUpdate", "a.update", "d.update", "e.update", "b.lateUpdate", "d.lateUpdate",
                                "e.lateUpdate"}));
    journal.clear();
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"d.fixedUpdate", "new.fixedUpdate", "a.update", "d.update", "e.update", "new.update",
                                "b.lateUpdate", "d.lateUpdate", "e.lateUpdate", "new.lateUpdate"}));
}

}  // namespace
