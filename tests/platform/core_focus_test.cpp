// While the application is out of focus the engine advances nothing: a
// desktop window that loses focus is treated like a phone app sent to the
// background, and its components hear of both changes in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace {

using namespace vk;

// Writes down every call it gets, in order.
class Watcher : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
    void lateUpdate() override { ++lateUpdates; }
    void onApplicationFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
};

struct ClockShot {
    int64_t frames;
    double time, unscaled, fixed;
    bool operator==(const ClockShot&) const = default;
};

ClockShot shot() {
    const Time::Clock& c = Time::clock();
    return {c.frameCount, c.time, c.unscaledTime, c.fixedTime};
}

class CoreFocus : public ::testing::Test {
protected:
    CoreFocus() {
        watcher = engine.scene().createObject("watcher").addComponent<Watcher>();
        watcher->journal = &journal;
        engine.runFrames(3);
    }
    Engine engine;
    Watcher* watcher = nullptr;
    std::vector<std::string> journal;
};

TEST_F(CoreFocus, NothingAdvancesWhileUnfocused) {
    // Each way of stepping, with the engine out of focus.
    struct Case {
        const char* name;
        int (*stepping)(Engine&);
    } cases[] = {
        {"runFrames", [](Engine& e) { return e.runFrames(30); }},
        {"stepSeconds", [](Engine& e) { return e.stepSeconds(2.0); }},
        {"run without a limit", [](Engine& e) { return e.run(); }},
        {"run with a limit", [](Engine& e) { return e.run(10); }},
        {"step", [](Engine& e) { return e.step() ? 0 : -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.setFocused(false);
        ClockShot before = shot();
        int updates = watcher->updates, fixed = watcher->fixedUpdates, late = watcher->lateUpdates;
        EXPECT_EQ(c.stepping(engine), 0);
        EXPECT_EQ(shot(), before);
        EXPECT_EQ(watcher->updates, updates);
        EXPECT_EQ(watcher->fixedUpdates, fixed);
        EXPECT_EQ(watcher->lateUpdates, late);
        engine.setFocused(true);
        EXPECT_EQ(engine.runFrames(2), 2);
        EXPECT_EQ(Time::frameCount(), before.frames + 2);
    }
}

TEST_F(CoreFocus, ComponentsHearTheLossThenTheReturnOnce) {
    engine.setFocused(false);
    engine.setFocused(false);  // no change: nothing to tell
    engine.runFrames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"blur"}));
    EXPECT_FALSE(engine.focused());
    engine.setFocused(true);
    engine.setFocused(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"blur", "focus"}));
    EXPECT_TRUE(engine.focused());
}

TEST_F(CoreFocus, TheTimeScaleAndTimersAreLeftAlone) {
    Time::setTimeScale(0.5f);
    bool fired = false;
    // Unscaled: it counts real time, which a phone app in the background never sees.
    engine.scheduler().after(watcher->gameObject(), 0.05f, [&] { fired = true; }, true);
    engine.setFocused(false);
    engine.runFrames(60);
    EXPECT_FALSE(fired) << "a delayed call must not run while unfocused";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    engine.setFocused(true);
    // The first frame back covers one frame, not the time away.
    double before = Time::clock().unscaledTime;
    engine.runFrames(1);
    EXPECT_DOUBLE_EQ(Time::clock().unscaledTime - before, 1.0 / 60.0);
    engine.runFrames(10);
    EXPECT_TRUE(fired);
}

}  // namespace
