/*
 * Pins down when delayed calls fire and when routines step, counted in frames of 1/60 s. Each call
 * or routine is tied to an owner object and ends with it, and the returned handle can cancel it,
 * or pause and resume a delayed call. Tests register work between frames, run a known number of
 * frames and compare counters that the callbacks change.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

using namespace vk;

namespace {

class CoreScheduler : public testing::Test {
protected:
    Engine engine;  // 1/60 s frames
    Scene& scene = engine.scene();
    Scheduler& scheduler = engine.scheduler();
    // Members initialise in declaration order, so the engine and scene must stay above the owner
    // made from them.
    GameObject& owner = scene.createObject("owner");
};

}  // namespace

TEST_F(CoreScheduler, FiresInFirstFrameThatIsLateEnough) {
    struct Case {
        float delay;
        int frame;  // 1-based frame in which it fires
    } cases[] = {{0.0f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2}, {0.5f, 30}, {1.0f, 60}};
    for (const auto& c : cases) {
        // A new engine for each case, as the expected numbers count from its own first frame.
        Engine e;
        GameObject& o = e.scene().createObject("o");
        int firedAt = -1;
        e.scheduler().after(o, c.delay, [&] { firedAt = static_cast<int>(Time::frameCount()); });
        e.runFrames(100);
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
    }
}

TEST_F(CoreScheduler, CancelPauseResume) {
    int fired = 0;
    // Adds 100 rather than 1, so a cancelled call that fired anyway would stand out in the same
    // counter.
    DelayedCall cancelled = scheduler.after(owner, 0.1f, [&] { fired += 100; });
    DelayedCall paused = scheduler.after(owner, 0.5f, [&] { ++fired; });
    EXPECT_TRUE(cancelled.isActive());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isActive());

    engine.runFrames(15);  // 0.25 s counted
    paused.pause();
    EXPECT_TRUE(paused.isPaused());
    // Two seconds pass without using up the delay. Of 0.5 s, 15 frames took 0.25 s, so 15 more are
    // needed after resume: 14 are not enough and the next one fires.
    engine.runFrames(120);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(paused.isActive());
    EXPECT_NEAR(paused.remaining(), 0.25f, 1e-4f);
    paused.resume();
    engine.runFrames(14);
    EXPECT_EQ(fired, 0);
    engine.runFrames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(paused.isActive());
    paused.cancel();  // harmless after firing
    DelayedCall none;
    none.cancel();
    EXPECT_FALSE(none.isActive());
}

TEST_F(CoreScheduler, DiesWithOwner) {
    struct Case {
        bool ownerIsComponent;
        bool destroyParent;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        Engine e;
        GameObject& parent = e.scene().createObject("parent");
        GameObject& g = e.scene().createObject("g", &parent.transform());
        class Plain : public Component {};
        auto* comp = g.addComponent<Plain>();
        // The cast gives both branches of the conditional a common type, as a component and a
        // GameObject are unrelated operands otherwise.
        const Object& who = c.ownerIsComponent ? static_cast<const Object&>(*comp) : g;
        int calls = 0, steps = 0;
        DelayedCall call = e.scheduler().after(who, 0.1f, [&] { ++calls; });
        Routine routine = e.scheduler().startRoutine(who, [&] {
            ++steps;
            return false;
        });
        e.runFrames(2);
        if (c.destroyParent)
            destroy(parent);
        else if (c.ownerIsComponent)
            destroy(*comp);
        else
            destroy(g);
        e.runFrames(30);
        EXPECT_EQ(calls, 0);
        // Two frames before destroy() and one after it. The call needs 0.1 s, or six frames, so
        // its owner is gone before it is due.
        EXPECT_EQ(steps, 3);  // the owner lives until the end of the frame after destroy()
        EXPECT_FALSE(call.isActive());
        EXPECT_FALSE(routine.isActive());
        EXPECT_EQ(e.scheduler().activeCount(), 0u);
    }
}

TEST_F(CoreScheduler, RoutineRunsOncePerFrameUntilDone) {
    int steps = 0;
    // Returning true ends a routine: it steps at 1, 2 and 3 and is not run in the four frames left
    // over.
    Routine r = scheduler.startRoutine(owner, [&] { return ++steps == 3; });
    EXPECT_TRUE(r.isActive());
    engine.runFrames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(r.isActive());
    engine.runFrames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(r.isActive());

    int other = 0;
    Routine c = scheduler.startRoutine(owner, [&] {
        ++other;
        return false;
    });
    engine.runFrames(2);
    c.cancel();
    engine.runFrames(2);
    EXPECT_EQ(other, 2);
}

TEST_F(CoreScheduler, CallMadeInsideCallWaitsForNextFrame) {
    std::vector<int64_t> frames;
    scheduler.after(owner, 0.0f, [&] {
        frames.push_back(Time::frameCount());
        // A zero delay would already be due, so running it in the same pass could loop for ever if
        // a call kept renewing itself.
        scheduler.after(owner, 0.0f, [&] { frames.push_back(Time::frameCount()); });
    });
    engine.runFrames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(CoreScheduler, UnscaledCallsIgnoreTimeScaleAndCancelAllStopsEverything) {
    Time::setTimeScale(0.25f);
    int scaled = 0, unscaled = 0;
    scheduler.after(owner, 0.5f, [&] { ++scaled; });
    scheduler.after(owner, 0.5f, [&] { ++unscaled; }, true);
    // At scale 0.25 this half second counts as 0.125 s for the scaled call and in full for the
    // unscaled one.
    engine.stepSeconds(0.5);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    scheduler.cancelAll(owner);
    // Worth 1.25 s of scaled time, more than the 0.375 s still to go, so only cancelAll can have
    // kept the call from firing.
    engine.stepSeconds(5);
    EXPECT_EQ(scaled, 0);
}
