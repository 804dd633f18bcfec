/*
 * Compares restarting a value tween through TweenSystem::renewValue with cancelling it and making
 * a new one; the two must not differ in anything a caller can see. The first test plays both ways
 * on separate engines and compares the values frame by frame. The others check what reuse could
 * break: handles still held elsewhere, the engine the tween runs in, its place in the update
 * order, and a previous owner that is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

using namespace vk;

namespace {

// A stick-like owner that starts its value tween again on some frames, once
// through TweenSystem::renewValue and once the plain way (cancel, then a new
// tween::value), so the two can be compared frame by frame.
struct Restarter {
    Engine engine;
    // Created from `engine`, so it has to stay declared after it; members are initialised in
    // declaration order.
    GameObject& owner = engine.scene().createObject("stick");
    Tween tween;
    float value = 0.0f;
    std::vector<float> seen;

    // Both ways cancel first, so renewValue gets a handle whose tween has stopped, and both start
    // from the current value. The setter captures `this`, so a Restarter must not be copied or
    // moved while its tween runs.
    void restart(bool renew, float to, float seconds) {
        tween.cancel();
        auto set = [this](float v) { value = v; };
        if (renew)
            tween = TweenSystem::renewValue(tween, owner, value, to, seconds, set);
        else
            tween = tween::value(owner, value, to, seconds, set);
    }
    // Frames 0..frames-1; `restartOn(frame)` says whether the tween starts again before that frame.
    void play(bool renew, int frames, const std::function<bool(int)>& restartOn, float seconds) {
        for (int f = 0; f < frames; ++f) {
            // The target is relative to the current value, so a restart asks for another 10 from
            // wherever the last tween got to.
            if (restartOn(f)) restart(renew, value + 10.0f, seconds);
            engine.runFrames(1);
            seen.push_back(value);
        }
    }
};

}  // namespace

// The schedules cover restarts in mid-run, after completion and with no duration. At 0.25 s a
// tween needs 15 frames, so the one started before frame 0 is long finished when frame 50 restarts
// it.
TEST(TweenRenew, SetsTheSameValuesAsCancellingAndMakingANewTween) {
    struct Case {
        std::string name;
        int frames;
        std::function<bool(int)> restartOn;
        float seconds;
    } cases[] = {
        // Restarted every frame the tween never moves; once left alone it does.
        {"every frame, then left to run", 90, [](int f) { return f < 30; }, 0.5f},
        {"every third frame", 60, [](int f) { return f % 3 == 0; }, 0.25f},
        // The old record has finished and left the list before the restart.
        {"after it completed", 120, [](int f) { return f == 0 || f == 50; }, 0.25f},
        {"zero duration", 20, [](int f) { return f % 2 == 0; }, 0.0f},
    };
    for (const auto& c : cases) {
        Restarter renewed, plain;
        renewed.play(true, c.frames, c.restartOn, c.seconds);
        plain.play(false, c.frames, c.restartOn, c.seconds);
        // Exact equality of floats is meant: both ways must do the same arithmetic, not merely
        // come close.
        EXPECT_EQ(renewed.seen, plain.seen) << c.name;
        EXPECT_EQ(renewed.value, plain.value) << c.name;
        // Without this, two tweens that both stood still would pass the comparison.
        EXPECT_NE(renewed.value, 0.0f) << c.name << ": the tween never moved";
    }
}

// Renewing must leave other holders' handles as they were. A tween that is still running goes on
// beside the new one, and a copy of a cancelled handle stays inactive instead of suddenly
// referring to the new tween.
TEST(TweenRenew, NeverRevivesARecordSomeoneElseStillHolds) {
    struct Case {
        std::string name;
        bool cancel;  // the old tween is cancelled before the renewal
        bool copy;    // someone keeps a copy of the old handle
    } cases[] = {
        {"still running", false, false},
        {"a copy is held", true, true},
        {"its own", true, false},
    };
    for (const auto& c : cases) {
        Engine engine;
        GameObject& owner = engine.scene().createObject("owner");
        std::vector<float> oldValues, newValues;
        Tween old = tween::value(owner, 0.0f, 1.0f, 0.5f, [&](float v) { oldValues.push_back(v); });
        Tween copy = c.copy ? old : Tween{};
        // Left empty in the cancelled cases, because a second handle here would turn the "its own"
        // case into another "a copy is held" case.
        Tween running = c.cancel ? Tween{} : old;
        if (c.cancel) old.cancel();
        Tween renewed = TweenSystem::renewValue(old, owner, 5.0f, 6.0f, 0.5f, [&](float v) { newValues.push_back(v); });
        engine.runFrames(10);
        // A running old tween keeps calling its own setter, once in each of the 10 frames; a
        // cancelled one must not be called at all.
        EXPECT_EQ(oldValues.size(), c.cancel ? 0u : 10u) << c.name;
        EXPECT_EQ(running.isActive(), !c.cancel) << c.name;
        EXPECT_FALSE(copy.isActive()) << c.name << ": the cancelled tween came back";
        EXPECT_TRUE(renewed.isActive()) << c.name;
        ASSERT_EQ(newValues.size(), 10u) << c.name;
        EXPECT_GT(newValues.back(), 5.0f) << c.name;
    }
}

// The handle comes from the first engine but the new owner lives in the second, so only frames of
// the second may move the tween: 5 frames, 5 sets.
TEST(TweenRenew, GoesToTheEngineOfItsNewOwner) {
    Engine first;
    GameObject& a = first.scene().createObject("a");
    Tween t = tween::value(a, 0.0f, 1.0f, 0.5f, nullptr);
    t.cancel();
    Engine second;
    GameObject& b = second.scene().createObject("b");
    int sets = 0;
    Tween renewed = TweenSystem::renewValue(t, b, 0.0f, 1.0f, 0.5f, [&](float) { ++sets; });
    first.runFrames(5);
    EXPECT_EQ(sets, 0);
    second.runFrames(5);
    EXPECT_EQ(sets, 5);
}

// A renewed tween takes the place a new one would get, at the end of the order. Reusing the old
// position would give "renewed" before "second".
TEST(TweenRenew, RunsBehindTweensMadeBeforeItAndDiesWithItsOwner) {
    Engine engine;
    GameObject& owner = engine.scene().createObject("owner");
    std::vector<std::string> order;
    Tween first = tween::value(owner, 0.0f, 1.0f, 1.0f, [&](float) { order.push_back("first"); });
    Tween second = tween::value(owner, 0.0f, 1.0f, 1.0f, [&](float) { order.push_back("second"); });
    first.cancel();
    first = TweenSystem::renewValue(first, owner, 0.0f, 1.0f, 1.0f, [&](float) { order.push_back("renewed"); });
    engine.runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "renewed"}));

    engine.scene().destroy(owner);
    engine.runFrames(2);
    EXPECT_FALSE(first.isActive());
    EXPECT_FALSE(second.isActive());
    first.cancel();
    // The handle's tween ended with its destroyed owner, yet it can still be passed in for a new
    // owner.
    Tween again = TweenSystem::renewValue(first, engine.scene().createObject("next"), 0.0f, 1.0f, 1.0f, nullptr);
    EXPECT_TRUE(again.isActive());
}
