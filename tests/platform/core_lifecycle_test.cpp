/*
 * Drives small components through engine frames and checks which lifecycle calls they get, in what
 * order and at which moment. Adding, activating and reparenting take effect inside the call
 * itself, while start and the update passes wait for a frame. Fixed steps last 0.02 s and leftover
 * time carries over, so a first frame of 0.01 s keeps them out and one of 0.02 s brings exactly
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/platform_backend.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;

// Writes "<tag>.<callback>" into a journal for every lifecycle call it gets.
class Recorder : public Component {
public:
    Recorder(Journal& j, std::string tag, bool perFrame = true) : journal(&j), tag(std::move(tag)), perFrame(perFrame) {}
    Journal* journal;
    std::string tag;
    bool perFrame;
    int preset = 0;
    // Stays -1 until awake copies preset here, which shows whether the field was filled in before
    // awake ran.
    int presetSeenInAwake = -1;

    void note(const char* what) { journal->push_back(tag + "." + what); }
    void awake() override {
        presetSeenInAwake = preset;
        note("awake");
    }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override {
        if (perFrame) note("fixedUpdate");
    }
    void update() override {
        if (perFrame) note("update");
    }
    void lateUpdate() override {
        if (perFrame) note("lateUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

class Counter : public Component {
public:
    int fixed = 0, updates = 0, late = 0, starts = 0;
    // Starts at a value no step can have, so a fixedUpdate that never ran cannot pass for one of
    // 0.02 s.
    float fixedDelta = -1;
    void start() override { ++starts; }
    void fixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime is the length of the step, not of the frame.
        fixedDelta = Time::deltaTime();
    }
    void update() override { ++updates; }
    void lateUpdate() override { ++late; }
};

class CoreLifecycle : public testing::Test {
protected:
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this one binds to
    // the engine's scene.
    Scene& scene = engine.scene();
};

}  // namespace

TEST_F(CoreLifecycle, AwakeAndOnEnableRunAtOnceStartBeforeFirstUpdate) {
    GameObject& g = scene.createObject("g");
    g.addComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a.awake", "a.onEnable"}));
    journal.clear();

    engine.frame(0.01);  // no fixed step at 0.01 s
    EXPECT_EQ(journal, (Journal{"a.start", "a.update", "a.lateUpdate"}));
    journal.clear();
    // The 0.01 s left over from the first frame and this 0.01 s make up one fixed step.
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(CoreLifecycle, UpdatesRunInCreationOrderEachPassComplete) {
    GameObject& first = scene.createObject("first");
    GameObject& second = scene.createObject("second", &first.transform());
    // The child gets its component first, so "b" leads: order follows the adding of components,
    // not the creation of objects or the hierarchy.
    second.addComponent<Recorder>(journal, "b");
    first.addComponent<Recorder>(journal, "a");
    journal.clear();
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"b.start", "a.start", "b.fixedUpdate", "a.fixedUpdate", "b.update", "a.update",
                                "b.lateUpdate", "a.lateUpdate"}));
}

// The count of fixed steps follows total time, whatever the frame length: 8 frames of 0.005 s make
// 0.04 s, so 2 steps. With the cap, 3 frames of 1 s count as 1 s in all, giving 50 steps instead
// of 150.
TEST_F(CoreLifecycle, FixedStepsPerFrame) {
    struct Case {
        double frame;
        int frames;
        int expectedFixed;
    } cases[] = {
        {1.0 / 60.0, 60, 50}, {1.0 / 50.0, 50, 50}, {0.04, 10, 20}, {0.005, 8, 2},
        {1.0 / 30.0, 30, 50}, {1.0, 3, 50},  // each frame capped at 1/3 s
    };
    for (const auto& c : cases) {
        // A new engine for each row, so that no leftover time from the row before can add a step.
        Engine e;
        auto* counter = e.scene().createObject("c").addComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) e.frame(c.frame);
        EXPECT_EQ(counter->fixed, c.expectedFixed) << "frame " << c.frame;
        EXPECT_EQ(counter->updates, c.frames);
        EXPECT_EQ(counter->late, c.frames);
        EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
        EXPECT_EQ(counter->starts, 1);
    }
}

TEST_F(CoreLifecycle, DeactivationStopsCallsAndReactivationEnables) {
    GameObject& parent = scene.createObject("parent");
    GameObject& child = scene.createObject("child", &parent.transform());
    child.addComponent<Recorder>(journal, "c");
    engine.frame(0.02);
    journal.clear();

    parent.setActive(false);
    EXPECT_EQ(journal, (Journal{"c.onDisable"}));
    // The child keeps its own flag; only the combined state, which depends on the parent, turns
    // false.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"c.onDisable"}));

    parent.setActive(true);
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"c.onDisable", "c.onEnable", "c.fixedUpdate", "c.update", "c.lateUpdate"}));
}

// A component added to an inactive object gets no call, not even awake, until the object is
// switched on. Later toggling repeats onEnable and onDisable but not awake.
TEST_F(CoreLifecycle, InactiveObjectAwakesOnFirstActivation) {
    GameObject& g = scene.createObject("g");
    g.setActive(false);
    auto* r = g.addComponent<Recorder>(journal, "r");
    EXPECT_TRUE(journal.empty());
    engine.frame(0.02);
    EXPECT_TRUE(journal.empty());
    g.setActive(true);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.onEnable"}));
    r->setEnabled(false);
    r->setEnabled(true);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.onEnable", "r.onDisable", "r.onEnable"}));
}

TEST_F(CoreLifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    GameObject& g = scene.createObject("g");
    {
        // The scope holds back awake and onEnable until it closes, so setEnabled(false) arrives
        // first. Without it addComponent would run both at once and onEnable would be in the
        // journal.
        Scene::BuildScope scope(scene);
        g.addComponent<Recorder>(journal, "r")->setEnabled(false);
    }
    EXPECT_EQ(journal, (Journal{"r.awake"}));
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"r.awake"}));
    g.getComponent<Recorder>()->setEnabled(true);
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.onEnable", "r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
}

// The new component awakes in the middle of the update pass, yet gets neither update nor
// lateUpdate in that frame.
TEST_F(CoreLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        Journal* journal = nullptr;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            gameObject().addComponent<Recorder>(*journal, "late");
        }
    };
    auto* s = scene.createObject("s").addComponent<Spawner>();
    s->journal = &journal;
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"late.awake", "late.onEnable"}));
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"late.awake", "late.onEnable", "late.start", "late.fixedUpdate", "late.update",
                                "late.lateUpdate"}));
}

// While the builder runs, awake is held back, so fields set after addComponent are in place when
// awake reads them. The root is then awakened and enabled before its child.
TEST_F(CoreLifecycle, TemplateFieldsArePresetBeforeAwake) {
    Resources::registerTemplate("prefabs/TEST/PRESET", [this](Scene& s) {
        GameObject& root = s.createObject("preset");
        auto* r = root.addComponent<Recorder>(journal, "p");
        r->preset = 42;
        GameObject& child = s.createObject("child", &root.transform());
        child.addComponent<Recorder>(journal, "c")->preset = 7;
        return &root;
    });
    Ref<GameObject> made = Resources::instantiate("prefabs/TEST/PRESET", {1, 2, 3}, math::kIdentity);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getComponent<Recorder>()->presetSeenInAwake, 42);
    // The search begins at the object itself, so it finds the root's 42 and not the child's 7.
    EXPECT_EQ(made->getComponentInChildren<Recorder>()->presetSeenInAwake, 42);
    EXPECT_EQ(made->transform().find("child")->gameObject().getComponent<Recorder>()->presetSeenInAwake, 7);
    EXPECT_EQ(journal, (Journal{"p.awake", "p.onEnable", "c.awake", "c.onEnable"}));
    EXPECT_EQ(made->transform().position(), Vec3(1, 2, 3));
    // The builder captures this fixture, so it must not stay registered after the test.
    Resources::unregisterTemplate("prefabs/TEST/PRESET");
}

// Searches downwards include the starting object and skip inactive ones unless passed true. That
// is why a plain search from "hidden" returns null although it holds a Counter itself. The scene's
// find skips inactive objects too, and accepts a path of names joined by slashes.
TEST_F(CoreLifecycle, ComponentLookUps) {
    GameObject& root = scene.createObject("root");
    GameObject& a = scene.createObject("a", &root.transform());
    GameObject& hidden = scene.createObject("hidden", &root.transform());
    auto* onA = a.addComponent<Counter>();
    auto* onHidden = hidden.addComponent<Counter>();
    hidden.setActive(false);

    EXPECT_EQ(root.getComponent<Counter>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Counter>(), onA);
    EXPECT_EQ(root.getComponentsInChildren<Counter>(), (std::vector<Counter*>{onA}));
    EXPECT_EQ(root.getComponentsInChildren<Counter>(true), (std::vector<Counter*>{onA, onHidden}));
    EXPECT_EQ(hidden.getComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(hidden.getComponentInChildren<Counter>(true), onHidden);
    EXPECT_EQ(onA->getComponentInParent<Transform>(), &a.transform());
    EXPECT_EQ(root.getComponentsInChildren<Transform>(true).size(), 3u);

    EXPECT_EQ(scene.findObjectsOfType<Counter>(), (std::vector<Counter*>{onA}));
    EXPECT_EQ(scene.findObjectsOfType<Counter>(true), (std::vector<Counter*>{onA, onHidden}));
    EXPECT_EQ(scene.find("a"), &a);
    EXPECT_EQ(scene.find("hidden"), nullptr);
    EXPECT_EQ(scene.find("root/a"), &a);
    EXPECT_EQ(scene.find("nobody"), nullptr);
}

TEST_F(CoreLifecycle, ThrowingComponentDoesNotStopOthers) {
    class Thrower : public Component {
    public:
        void update() override { throw std::runtime_error("boom"); }
    };
    // Created first, so the counter's update is reached only if the frame catches the exception
    // and carries on.
    scene.createObject("t").addComponent<Thrower>();
    auto* c = scene.createObject("c").addComponent<Counter>();
    engine.frame(0.02);
    EXPECT_EQ(c->updates, 1);
}

// 32 and -1 are ignored, not clamped: the layer keeps the last accepted value, 9.
TEST_F(CoreLifecycle, LayersOutsideRangeAreRefused) {
    GameObject& g = scene.createObject("g");
    g.setLayer(9);
    g.setLayer(32);
    g.setLayer(-1);
    EXPECT_EQ(g.layer(), 9);
}

TEST_F(CoreLifecycle, ReparentingFollowsTheNewParentsActivity) {
    GameObject& hiddenParent = scene.createObject("hidden");
    hiddenParent.setActive(false);
    GameObject& g = scene.createObject("g");
    g.addComponent<Recorder>(journal, "r", false);
    journal.clear();

    // The object's own active flag is not touched; the new parent's state alone triggers the call,
    // inside setParent.
    g.transform().setParent(&hiddenParent.transform());
    EXPECT_EQ(journal, (Journal{"r.onDisable"}));
    g.transform().setParent(nullptr);
    EXPECT_EQ(journal, (Journal{"r.onDisable", "r.onEnable"}));
}

TEST_F(CoreLifecycle, ApplicationCallbacksReachLiveComponents) {
    class App : public Component {
    public:
        std::vector<std::string> seen;
        void onApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void onApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    };
    auto* live = scene.createObject("live").addComponent<App>();
    GameObject& off = scene.createObject("off");
    auto* sleeping = off.addComponent<App>();
    // Deactivated after its component was added, so the component exists and is enabled, but
    // application callbacks still pass it by.
    off.setActive(false);
    engine.sendApplicationFocus(false);
    engine.sendApplicationPause(true);
    EXPECT_EQ(live->seen, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(sleeping->seen.empty());
}
