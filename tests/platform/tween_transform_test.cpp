/*
 * Checks the tweens that write to a Transform, and the value tweens for vectors, colours and
 * fades. The tests follow one pattern: set a starting state, make the tweens, run half of their
 * frames, check, then run the rest. Half-way values are compared with a tolerance, while the
 * values a tween lands on are mostly compared exactly. Several cases depend on the start value
 * being read when a tween begins to run and not when it is made.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

using namespace vk;

namespace {

class TweenTransform : public testing::Test {
protected:
    Engine engine;  // 1/60 s frames
    GameObject& parent = engine.scene().createObject("parent");
    GameObject& box = engine.scene().createObject("box", &parent.transform());
    Transform& t = box.transform();

    // Compares by component, for results that come from interpolation or pass through the parent's
    // transform. `what` names the check, since a failure is reported at these lines and not at the
    // caller's.
    void expectNear(const Vec3& a, const Vec3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

}  // namespace

TEST_F(TweenTransform, MoveScaleAndRotateHalfWayAndAtTheEnd) {
    parent.transform().setPosition({10, 0, 0});
    t.setLocalPosition({0, 0, 0});
    // The box starts at world (10, 0, 0) through its parent, so half way to (20, 4, 0) is (15, 2,
    // 0).
    tween::move(t, {20, 4, 0}, 1.0f);  // world
    engine.runFrames(30);
    expectNear(t.position(), {15, 2, 0}, "world move half way");
    engine.runFrames(30);
    EXPECT_EQ(t.position(), Vec3(20, 4, 0));
    expectNear(t.localPosition(), {10, 4, 0}, "the parent's offset is kept out");

    // Three tweens on one transform at once; each must write only its own part.
    tween::moveLocal(t, {0, 0, 0}, 0.5f);
    tween::scale(t, 3.0f, 0.5f);
    tween::rotate(t, math::euler(0, 90, 0), 0.5f);
    engine.runFrames(15);
    expectNear(t.localPosition(), {5, 2, 0}, "local move half way");
    expectNear(t.localScale(), {2, 2, 2}, "scale half way");
    EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
    engine.runFrames(15);
    EXPECT_EQ(t.localPosition(), Vec3(0));
    EXPECT_EQ(t.localScale(), Vec3(3));
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);

    // From 90 degrees a turn of 270 passes 225 half way and ends at 360, read back as 0. Taking
    // the shortest way to the same rotation would pass 45 instead.
    tween::rotateAround(t, math::kUp, 270.0f, 0.5f);  // the long way, as asked
    engine.runFrames(15);
    EXPECT_NEAR(t.localEulerAngles().y, 225.0f, 1e-3f);
    engine.runFrames(15);
    EXPECT_NEAR(t.localEulerAngles().y, 0.0f, 1e-3f);
}

// The tween may write only y. If it wrote back the whole vector it had read, x and z would return
// to 1 and 3 after the change in the middle.
TEST_F(TweenTransform, SingleAxisMovesLeaveTheOtherAxesAlone) {
    t.setLocalPosition({1, 0, 3});
    tween::moveLocalY(t, 0.66f, 0.325f).setEase(Ease::OutCubic);
    engine.runFrames(5);
    t.setLocalPosition({7, t.localPosition().y, 8});  // someone else moves x and z meanwhile
    engine.runFrames(30);
    EXPECT_EQ(t.localPosition(), Vec3(7, 0.66f, 8));
}

TEST_F(TweenTransform, StartValuesAreReadWhenTheTweenStarts) {
    // A zoom pulse: out to 1.125 over 0.2 s, back to 1 over 0.4 s once the
    // first has had its time. The second reads its start when it starts.
    t.setLocalScale(Vec3(1));
    tween::scale(t, 1.125f, 0.2f);
    // Its delay runs out in frame 12, the same frame in which the first tween lands on 1.125, and
    // that is the start it must read. Read when made, the start would be 1 and the scale would
    // jump back with no way to go.
    tween::scale(t, 1.0f, 0.4f).setDelay(0.2f);
    engine.runFrames(12);
    EXPECT_EQ(t.localScale(), Vec3(1.125f));
    engine.runFrames(12);
    // 12 of the second tween's 24 frames: half of the way from 1.125 to 1.
    expectNear(t.localScale(), Vec3(1.0625f), "half way back");
    engine.runFrames(12);
    EXPECT_EQ(t.localScale(), Vec3(1));
}

TEST_F(TweenTransform, PunchAndOvershootReturnOrLand) {
    t.setLocalScale(Vec3(1));
    tween::scale(t, 2.0f, 0.5f).setEase(Ease::Punch);
    // 3 of 30 frames is progress 0.1, where Punch is about 0.972, so a scale going from 1 towards
    // 2 is near 1.97.
    engine.runFrames(3);
    EXPECT_GT(t.localScale().x, 1.5f) << "kicked out";
    engine.runFrames(27);
    EXPECT_EQ(t.localScale(), Vec3(1)) << "and back where it was";

    float peak = 0.0f;
    tween::moveLocalX(t, 1.0f, 0.5f).setEase(Ease::OutBack).setOnUpdate([&](float) {
        peak = std::max(peak, t.localPosition().x);
    });
    engine.runFrames(30);
    EXPECT_GT(peak, 1.05f) << "back curves overshoot, unclamped";
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(TweenTransform, ValueTweensForVectorsColoursAndFades) {
    Vec3 v{0};
    ui::Color c = ui::Color::white();
    float alpha = 0.25f;
    tween::value(box, Vec3(0), Vec3(2, 4, 6), 0.5f, [&](const Vec3& x) { v = x; });
    tween::value(box, ui::Color::white(), ui::Color{1, 0, 0, 0}, 0.5f, [&](const ui::Color& x) { c = x; });
    // Only the target is given; the start comes from the getter once the delay is over. Half way
    // from 0.5 to 1 is 0.75, while a start of 0.25 read too early would give 0.625.
    tween::fade(box, [&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f).setDelay(0.25f);
    alpha = 0.5f;  // what the fade finds when it starts
    engine.runFrames(15);
    expectNear(v, {1, 2, 3}, "vector half way");
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(alpha, 0.5f) << "still in its delay";
    engine.runFrames(15);
    EXPECT_EQ(v, Vec3(2, 4, 6));
    EXPECT_EQ(c, (ui::Color{1, 0, 0, 0}));
    EXPECT_NEAR(alpha, 0.75f, 1e-5f);
    engine.runFrames(15);
    EXPECT_EQ(alpha, 1.0f);
}

TEST_F(TweenTransform, ATweenedObjectDestroyedMidwayIsLeftAlone) {
    int updates = 0;
    tween::move(t, {9, 9, 9}, 1.0f).setOnUpdate([&](float) { ++updates; });
    engine.runFrames(10);
    destroy(box);
    engine.runFrames(30);
    // 10 frames plus the one at whose end the box is destroyed; after that the tween must not
    // touch its transform.
    EXPECT_EQ(updates, 11);
}
