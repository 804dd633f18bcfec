/*
 * Drives headless engines one frame, a count of frames or a stretch of seconds at a time, and
 * checks what the static Time readings report. Scaled time, fixed steps and ordinary timers stop
 * with the time scale, while unscaled ones run on. Time answers for the current engine, so a test
 * sets the scale after making its engine, and an engine made inside another hands the clock back
 * when it goes.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

using namespace vk;

namespace {

// lastUpdateDelta starts at -1, a value no case expects, so an update that did not run cannot pass
// for a delta of 0.
class FixedCounter : public Component {
public:
    int fixed = 0;
    float lastUpdateDelta = -1;
    void fixedUpdate() override { ++fixed; }
    void update() override { lastUpdateDelta = Time::deltaTime(); }
};

}  // namespace

// The cap comes before the scale and leaves unscaled time alone: a 2 s frame at scale 0.66 is
// first cut to 1/3 s, then gives 1/3 * 0.66 = 0.22, while the unscaled delta stays 2.0.
TEST(CoreTime, DeltaTimeIsCappedAndScaled) {
    struct Case {
        double real;
        float scale;
        float delta;
        float unscaled;
    } cases[] = {
        {0.1, 1.0f, 0.1f, 0.1f},   {0.1, 0.5f, 0.05f, 0.1f}, {2.0, 1.0f, 1.0f / 3.0f, 2.0f},
        {2.0, 0.66f, 0.22f, 2.0f}, {0.1, 0.0f, 0.0f, 0.1f},
    };
    for (const auto& c : cases) {
        // A new engine for each case starts the clock at zero, so the total time after one frame
        // equals that frame's delta.
        Engine e;
        auto* counter = e.scene().createObject("c").addComponent<FixedCounter>();
        Time::setTimeScale(c.scale);
        e.frame(c.real);
        EXPECT_NEAR(Time::deltaTime(), c.delta, 1e-6f) << c.real << " x " << c.scale;
        EXPECT_NEAR(counter->lastUpdateDelta, c.delta, 1e-6f);
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.unscaled, 1e-6f);
        EXPECT_NEAR(Time::time(), c.delta, 1e-6f);
        EXPECT_NEAR(Time::unscaledTime(), c.unscaled, 1e-6f);
        EXPECT_EQ(Time::frameCount(), 1);
    }
}

TEST(CoreTime, TimeScaleZeroStopsFixedStepsAndScaledTimersButNotUnscaled) {
    Engine e;
    GameObject& owner = e.scene().createObject("owner");
    auto* counter = owner.addComponent<FixedCounter>();
    int physicsSteps = 0;
    e.addHook(FrameHook::PhysicsStep, [&] { ++physicsSteps; });
    bool scaledFired = false, unscaledFired = false;
    e.scheduler().after(owner, 0.5f, [&] { scaledFired = true; });
    e.scheduler().after(owner, 0.5f, [&] { unscaledFired = true; }, true);
    Ref<GameObject> doomed(e.scene().createObject("doomed"));
    // The delayed destroy counts scaled time as well: the object outlives two paused seconds and
    // goes in the half second after the scale returns.
    e.scene().destroy(*doomed.get(), 0.5f);

    Time::setTimeScale(0.0f);
    // 120 frames at 60 a second are 2 s of real time, well past the 0.5 s of the unscaled timer.
    e.runFrames(120);
    EXPECT_EQ(counter->fixed, 0);
    EXPECT_EQ(physicsSteps, 0);
    EXPECT_FALSE(scaledFired);
    EXPECT_TRUE(unscaledFired);
    EXPECT_TRUE(doomed);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);

    Time::setTimeScale(1.0f);
    e.stepSeconds(0.5);
    EXPECT_TRUE(scaledFired);
    EXPECT_FALSE(doomed);
    // 0.5 s in steps of 0.02 s is 25. A larger count would mean that paused time had been saved up
    // and replayed.
    EXPECT_EQ(counter->fixed, 25);
    EXPECT_EQ(physicsSteps, 25);
}

TEST(CoreTime, NegativeTimeScaleReadsAsZero) {
    Engine e;
    Time::setTimeScale(-2.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(CoreTime, NewEngineStartsWithFreshClock) {
    {
        Engine e;
        Time::setTimeScale(0.3f);
        e.runFrames(10);
    }
    Engine e;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST(CoreTime, HeadlessLoopStepsFixedFrames) {
    Engine e;
    EXPECT_TRUE(e.headless());
    EXPECT_EQ(e.runFrames(60), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
    EXPECT_EQ(e.stepSeconds(0.5), 30);
    EXPECT_EQ(Time::frameCount(), 90);
    e.setTargetFrameRate(60);
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

TEST(CoreTime, QuitEndsTheLoopAndIsHeardOnce) {
    class Quitter : public Component {
    public:
        int quits = 0;
        int updates = 0;
        void update() override {
            // The frame that asks to quit is still finished and counted, hence the 3 from run().
            if (++updates == 3) Engine::instance().requestQuit();
        }
        void onApplicationQuit() override { ++quits; }
    };
    Engine e;
    auto* q = e.scene().createObject("q").addComponent<Quitter>();
    EXPECT_EQ(e.run(), 3);
    EXPECT_EQ(q->quits, 1);
    // Once quit, the engine runs no more frames, and a second request does not call the listeners
    // again.
    EXPECT_EQ(e.runFrames(5), 0);
    e.requestQuit();
    EXPECT_EQ(q->quits, 1);
}

TEST(CoreTime, NestedEngineKeepsItsOwnClock) {
    Engine outer;
    outer.runFrames(6);
    Time::setTimeScale(0.5f);
    {
        // Becomes the current engine until the end of this block; its two frames must not show in
        // the outer count of 6.
        Engine inner;
        EXPECT_EQ(Engine::current(), &inner);
        EXPECT_EQ(Time::frameCount(), 0);
        inner.runFrames(2);
    }
    EXPECT_EQ(Engine::current(), &outer);
    EXPECT_EQ(Time::frameCount(), 6);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}
