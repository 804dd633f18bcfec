/*
 * Checks how tweens run over time: when they finish, how delays, laps, curves, pauses and time
 * scale shape them, and when cancelling or losing the owner ends them. Tweens are made between
 * frames, except in the tests about updates and callbacks, and then the engine is stepped by a
 * fixed number of 1/60 s frames. Expected counts follow from that step: 0.5 s is 30 frames.
 * Setters and callbacks write to locals, which are read after the frames have run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

using namespace vk;

namespace {

class TweenRun : public testing::Test {
protected:
    Engine engine;  // 1/60 s frames
    GameObject& owner = engine.scene().createObject("owner");
};

// The values a float tween sets, frame by frame.
struct Recorder {
    std::vector<float> values;
    std::function<void(float)> setter() {
        return [this](float v) { values.push_back(v); };
    }
};

}  // namespace

TEST_F(TweenRun, LandsOnTheEndInTheFirstFrameThatReachesItAndCompletesOnce) {
    struct Case {
        float seconds;
        float delay;
        int laps;
        LoopType type;
        // Delay and laps add up: a 0.25 s delay plus 0.5 s is 15 + 30 = 45 frames. A duration
        // between two frames completes in the later one, so 0.02 s, or 1.2 frames, ends in frame
        // 2.
        int completeFrame;  // 1-based
        float last;         // the value set last
        // With the 0.25 s delay nothing is set in frames 1 to 14; frame 15 sets the start and
        // frames 16 to 45 move, which makes 31.
        size_t sets;        // values set in all: one a frame while it moves
    } cases[] = {
        {0.5f, 0.0f, 1, LoopType::Restart, 30, 10.0f, 30},
        // The frame the delay runs out sets the start value.
        {0.5f, 0.25f, 1, LoopType::Restart, 45, 10.0f, 31},
        {0.0f, 0.0f, 1, LoopType::Restart, 1, 10.0f, 1},
        {0.0f, 0.5f, 1, LoopType::Restart, 30, 10.0f, 1},
        {0.25f, 0.0f, 3, LoopType::Restart, 45, 10.0f, 45},
        {0.25f, 0.0f, 2, LoopType::PingPong, 30, 0.0f, 30},
        {0.25f, 0.0f, 3, LoopType::PingPong, 45, 10.0f, 45},
        {0.02f, 0.0f, 1, LoopType::Restart, 2, 10.0f, 2},
    };
    for (const auto& c : cases) {
        // A new engine for each case, since completeFrame is compared with Time::frameCount() and
        // counts from that engine's first frame.
        Engine e;
        GameObject& o = e.scene().createObject("o");
        Recorder r;
        int completedAt = -1, completions = 0;
        // The returned handle isn't kept. A tween runs on without one.
        tween::value(o, 0.0f, 10.0f, c.seconds, r.setter())
            .setDelay(c.delay)
            .setLoops(c.laps, c.type)
            .setOnComplete([&] {
                ++completions;
                completedAt = static_cast<int>(Time::frameCount());
            });
        // Well past the longest case of 45 frames, so a second completion or a late set would be
        // counted.
        e.runFrames(200);
        EXPECT_EQ(completions, 1) << c.seconds << "s x" << c.laps;
        EXPECT_EQ(completedAt, c.completeFrame) << c.seconds << "s x" << c.laps;
        ASSERT_FALSE(r.values.empty());
        EXPECT_EQ(r.values.back(), c.last) << "exactly, " << c.seconds << "s x" << c.laps;
        EXPECT_EQ(r.values.size(), c.sets) << c.seconds << "s x" << c.laps;
    }
}

// Two laps of 60 frames; index 29 is the 30th frame. InQuad at 0.5 gives 0.25, hence 25. On the
// way back the same point of the curve is passed again, so index 89 is also 25; easing the return
// as a fresh lap would give 75.
TEST_F(TweenRun, FollowsItsCurveAndPingPongsBack) {
    Recorder r;
    tween::value(owner, 0.0f, 100.0f, 1.0f, r.setter()).setEase(Ease::InQuad).setLoops(2, LoopType::PingPong);
    engine.runFrames(120);
    ASSERT_EQ(r.values.size(), 120u);
    EXPECT_NEAR(r.values[29], 25.0f, 1e-3f);  // t = 0.5 on the way there
    EXPECT_EQ(r.values[59], 100.0f) << "a lap that ends on a frame turns exactly";
    EXPECT_NEAR(r.values[89], 25.0f, 1e-3f) << "on the way back the curve runs backwards in time";
    EXPECT_EQ(r.values[119], 0.0f);
}

TEST_F(TweenRun, EndlessLoopsNeverComplete) {
    Recorder r;
    bool completed = false;
    Tween t = tween::value(owner, 0.0f, 1.0f, 0.25f, r.setter()).setLoops(-1).setOnComplete([&] { completed = true; });
    engine.runFrames(600);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.isActive());
    // A lap is 15 frames, so 600 frames make 40. The value is back at the start, not resting on
    // the end as after a last lap.
    EXPECT_NEAR(r.values.back(), 0.0f, 1e-3f) << "600 frames are a whole number of laps";
    t.cancel();
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenRun, CancelStopsWithoutCallbacks) {
    Recorder r;
    int updates = 0;
    bool completed = false;
    Tween t = tween::value(owner, 0.0f, 1.0f, 0.5f, r.setter())
                  .setOnUpdate([&](float) { ++updates; })
                  .setOnComplete([&] { completed = true; });
    engine.runFrames(10);
    t.cancel();
    engine.runFrames(60);
    EXPECT_EQ(r.values.size(), 10u);
    EXPECT_EQ(updates, 10);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.isActive());
    // Cancelling twice, and calling the setters or pause on a handle that never had a tween, must
    // have no effect and still allow chaining.
    t.cancel();
    Tween none;
    none.cancel();
    none.setEase(Ease::OutBack).setDelay(1.0f).pause();
    EXPECT_FALSE(none.isActive());

    // Cancelling from its own update callback, on the frame it would end.
    bool lateComplete = false;
    // Declared before it is assigned, because the callback captures it by reference and cancels
    // through it. The assignment is done before the first frame runs.
    Tween self;
    self = tween::value(owner, 0.0f, 1.0f, 0.1f, nullptr)
               .setOnUpdate([&](float ratio) {
                   // The ratio reaches exactly 1 in the last frame and the update callback comes
                   // before completion, so cancelling here still holds back the completion
                   // callback.
                   if (ratio == 1.0f) self.cancel();
               })
               .setOnComplete([&] { lateComplete = true; });
    engine.runFrames(20);
    EXPECT_FALSE(lateComplete);
}

TEST_F(TweenRun, PauseHoldsAndResumeGoesOn) {
    Recorder r;
    int completedAt = -1;
    Tween t = tween::value(owner, 0.0f, 1.0f, 0.5f, r.setter()).setOnComplete([&] {
        completedAt = static_cast<int>(Time::frameCount());
    });
    engine.runFrames(15);
    t.pause();
    EXPECT_TRUE(t.isPaused());
    EXPECT_TRUE(t.isActive());
    engine.runFrames(100);
    EXPECT_EQ(r.values.size(), 15u);
    t.resume();
    engine.runFrames(100);
    // 15 frames before the pause, 100 during it and the remaining 15 after it. The frame count
    // goes on while the tween stands still.
    EXPECT_EQ(completedAt, 130);
}

TEST_F(TweenRun, UnscaledTweensRunWhileTheGameIsPaused) {
    Recorder scaled, unscaled;
    bool scaledDone = false, unscaledDone = false;
    tween::value(owner, 0.0f, 1.0f, 0.5f, scaled.setter()).setOnComplete([&] { scaledDone = true; });
    tween::value(owner, 0.0f, 1.0f, 0.5f, unscaled.setter()).setIgnoreTimeScale().setOnComplete([&] {
        unscaledDone = true;
    });
    Time::setTimeScale(0.0f);
    engine.runFrames(30);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FALSE(scaledDone);
    // Passes whether a scaled tween sets its start value again or sets nothing at all; only
    // movement fails.
    for (float v : scaled.values) EXPECT_EQ(v, 0.0f) << "a scaled tween does not move at time scale 0";

    Time::setTimeScale(2.0f);
    // At scale 2, 15 frames are worth the full 0.5 s, which also shows that the 30 frames at scale
    // 0 counted for nothing.
    engine.runFrames(15);
    EXPECT_TRUE(scaledDone) << "and runs twice as fast at time scale 2";
}

// The owner may be a GameObject or a component, and may go by itself or with its parent. Each way
// the value tween has to end without its completion callback.
TEST_F(TweenRun, DiesWithItsOwner) {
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
        // The cast gives both branches a common type, so one reference can stand for either owner.
        const Object& who = c.ownerIsComponent ? static_cast<const Object&>(*comp) : g;
        int updates = 0, completes = 0, moves = 0;
        Tween t = tween::value(who, 0.0f, 1.0f, 0.5f, [&](float) { ++updates; })
                      .setOnComplete([&] { ++completes; });
        // A transform tween belongs to the moved object.
        Tween moving = tween::moveLocal(g.transform(), {5, 0, 0}, 0.5f).setOnUpdate([&](float) { ++moves; });
        e.runFrames(10);
        EXPECT_EQ(updates, 10);
        if (c.destroyParent)
            destroy(parent);
        else if (c.ownerIsComponent)
            destroy(*comp);
        else
            destroy(g);
        e.runFrames(1);  // destruction happens at the end of this frame
        EXPECT_EQ(updates, 11);
        e.runFrames(60);
        EXPECT_EQ(updates, 11) << "no callback once the owner is gone";
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(moving.isActive(), false);
        // With only the component gone, the move tween runs its full 30 frames. Otherwise it stops
        // after 10 frames plus the one in which the object is destroyed.
        EXPECT_EQ(moves, c.ownerIsComponent ? 30 : 11) << "the object itself lives on when only a component goes";
    }
}

// The tween is made inside frame 3 and lasts exactly one frame. Were that frame counted, a value
// would already be there after three frames; instead the single set, straight to the end, comes in
// frame 4.
TEST_F(TweenRun, MadeDuringAFrameStartsCountingInTheNext) {
    class Starter : public Component {
    public:
        std::vector<float>* out = nullptr;
        void update() override {
            if (Time::frameCount() == 3)
                tween::value(gameObject(), 0.0f, 1.0f, 1.0f / 60.0f, [this](float v) { out->push_back(v); });
        }
    };
    std::vector<float> values;
    owner.addComponent<Starter>()->out = &values;
    engine.runFrames(3);
    EXPECT_TRUE(values.empty());
    engine.runFrames(1);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 1.0f);
}

// The setter throws during the later part of the run, yet the tween goes on to complete and its
// callback starts the second one. Each takes 6 frames, so after 30 both are finished, and the
// active count shows that neither was left in the list.
TEST_F(TweenRun, CallbacksMayStartMoreTweensAndThrowingOnesAreContained) {
    std::vector<float> second;
    tween::value(owner, 0.0f, 1.0f, 0.1f, [](float v) {
        if (v > 0.5f) throw std::runtime_error("boom");
    }).setOnComplete([&] {
        tween::value(owner, 5.0f, 6.0f, 0.1f, [&](float v) { second.push_back(v); });
    });
    engine.runFrames(30);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), 6.0f);
    EXPECT_EQ(TweenSystem::instance().activeCount(), 0u);
}
