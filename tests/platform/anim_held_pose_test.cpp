// Poses the animator does not sample again: rotation curves keep the slerp
// arc of each key pair, and a figure whose layers show the same thing as
// last frame (stopped, held at a clip's end, in a pose that does not move)
// only puts back joints that other code moved. Each row changes one thing
// such a figure's pose is made from, and the pose must follow.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/curve.h"
#include "platform/anim/pose.h"
#include "anim_fixture.h"

using namespace anim_test;

namespace {

struct RotationKey {
    float time;
    Vec3 degrees;
};

struct ArcRow {
    const char* name;
    bool loop;
    std::vector<RotationKey> keys;  // in the order they are added
    float time;
};

// On a 2 s clip, sampled linearly.
const ArcRow kArcRows[] = {
    {"InOrder", false, {{0, {0, 0, 0}}, {1, {0, 90, 0}}, {2, {40, 90, 0}}}, 0.3f},
    {"SecondPair", false, {{0, {0, 0, 0}}, {1, {0, 90, 0}}, {2, {40, 90, 0}}}, 1.6f},
    {"AddedOutOfOrder", false, {{2, {40, 90, 0}}, {0, {0, 0, 0}}, {1, {0, 90, 0}}}, 0.7f},
    {"KeyInsertedBetweenTwo", false, {{0, {0, 0, 0}}, {2, {0, 170, 0}}, {1, {80, 0, 0}}}, 1.25f},
    {"KeyReplacedAtItsTime", false, {{0, {0, 0, 0}}, {1, {0, 90, 0}}, {1, {-60, 0, 30}}}, 0.5f},
    {"ShortWayAcrossTheTurn", false, {{0, {0, 350, 0}}, {1, {0, 10, 0}}}, 0.4f},
    {"NearlyTheSame", false, {{0, {0, 0, 0}}, {1, {0, 0.3f, 0}}}, 0.5f},
    {"LoopWrapsToTheFirstKey", true, {{0, {0, 0, 0}}, {1, {0, 120, 0}}}, 1.5f},
    {"LoopWrapsBeforeTheFirstKey", true, {{0.5f, {0, 0, 0}}, {1.5f, {0, 120, 0}}}, 0.25f},
};

// The keys as the curve holds them: by time, a later key replacing one at the same time.
std::vector<std::pair<float, Quat>> heldKeys(const ArcRow& row) {
    std::map<float, Quat> byTime;
    for (const RotationKey& k : row.keys) byTime[k.time] = glm::normalize(math::euler(k.degrees));
    return {byTime.begin(), byTime.end()};
}

class AnimArcTable : public testing::TestWithParam<ArcRow> {};

}  // namespace

TEST_P(AnimArcTable, SampleIsTheSlerpOfItsTwoKeysBitForBit) {
    const ArcRow& row = GetParam();
    constexpr float kLength = 2.0f;
    QuatCurve curve;
    for (const RotationKey& k : row.keys) curve.addKey(k.time, glm::normalize(math::euler(k.degrees)));
    const auto keys = heldKeys(row);
    ASSERT_EQ(curve.keyCount(), keys.size());

    Quat a, b;
    float f;
    const float first = keys.front().first, last = keys.back().first;
    if (row.time > first && row.time < last) {
        size_t hi = 1;
        while (keys[hi].first <= row.time) ++hi;
        a = keys[hi - 1].second;
        b = keys[hi].second;
        f = (row.time - keys[hi - 1].first) / (keys[hi].first - keys[hi - 1].first);
    } else {
        ASSERT_TRUE(row.loop) << "the row samples outside its keys without looping";
        const float into = row.time >= last ? row.time - last : row.time + kLength - last;
        a = keys.back().second;
        b = keys.front().second;
        f = into / (kLength - last + first);
    }
    const Quat expected = anim::slerp(a, b, f);
    const Quat got = curve.sample(row.time, kLength, row.loop);
    EXPECT_EQ(got.w, expected.w);
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    EXPECT_EQ(got.z, expected.z);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimArcTable, testing::ValuesIn(kArcRows),
                         [](const testing::TestParamInfo<ArcRow>& i) { return std::string(i.param.name); });

namespace {

// A left leg held at -30 degrees ("Still"), a one-second fall of it from 0
// to 60 that stops at its end ("Fall"), a blend between -30 and +30 by
// "Mix" ("Blend"), and an upper-body layer that holds the left arm at -80.
std::shared_ptr<AnimatorController> heldPoses() {
    auto still = std::make_shared<AnimationClip>("Still", 1.0f, true);
    still->euler(kLeftLeg, 0, {-30, 0, 0});
    auto fall = std::make_shared<AnimationClip>("Fall", 1.0f, false);
    fall->euler(kLeftLeg, 0, {0, 0, 0}).euler(kLeftLeg, 1, {60, 0, 0});
    auto back = std::make_shared<AnimationClip>("Back", 1.0f, true);
    back->euler(kLeftLeg, 0, {30, 0, 0});
    auto aim = std::make_shared<AnimationClip>("Aim", 1.0f, true);
    aim->euler(kLeftArm, 0, {-80, 0, 0});

    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Mix");
    c->addState("Still", still);
    c->addState("Fall", fall);
    c->addBlendState("Blend", "Mix").motion(0.0f, still).motion(1.0f, back);
    int upper = c->addLayer("Upper", 1.0f, AvatarMask{{kSpine}});
    c->addState("Aim", aim, upper);
    return c;
}

Quat legAt(float degrees) { return math::euler(degrees, 0, 0); }

struct HeldRow {
    const char* name;
    // Brings the figure into a pose it holds, over a few frames.
    std::function<void(Figure&)> hold;
    // Changes one thing (or nothing) before the next frame.
    std::function<void(Figure&)> change;
    float seconds;  // of that next frame
    Quat leftLeg;
    Quat leftArm;
};

void stopped(Figure& f, const char* state) {
    f.animator->play(state, 0);
    f.animator->speed = 0.0f;
}

const HeldRow kHeldRows[] = {
    {"StoppedFigureKeepsItsPose", [](Figure& f) { stopped(f, "Still"); }, [](Figure&) {}, 1 / 60.0f, legAt(-30),
     math::euler(-80, 0, 0)},
    {"StoppedFigurePutsBackAMovedJoint", [](Figure& f) { stopped(f, "Still"); },
     [](Figure& f) {
         f.joint(kLeftLeg).setLocalRotation(legAt(45));
         f.joint(kLeftArm).setLocalRotation(legAt(10));
     },
     1 / 60.0f, legAt(-30), math::euler(-80, 0, 0)},
    {"HeldEndPutsBackAMovedJoint", [](Figure& f) { f.animator->play("Fall", 0); },
     [](Figure& f) { f.joint(kLeftLeg).setLocalRotation(legAt(-45)); }, 1 / 60.0f, legAt(60),
     math::euler(-80, 0, 0)},
    {"LayerWeightOfAStoppedFigure", [](Figure& f) { stopped(f, "Still"); },
     [](Figure& f) { f.animator->setLayerWeight(1, 0.5f); }, 1 / 60.0f, legAt(-30),
     anim::slerp(Quat(1, 0, 0, 0), glm::normalize(math::euler(-80, 0, 0)), 0.5f)},
    {"LayerWeightToNothing", [](Figure& f) { stopped(f, "Still"); },
     [](Figure& f) { f.animator->setLayerWeight(1, 0.0f); }, 1 / 60.0f, legAt(-30), Quat(1, 0, 0, 0)},
    {"BlendValueOfAStoppedFigure", [](Figure& f) { stopped(f, "Blend"); },
     [](Figure& f) { f.animator->setFloat("Mix", 0.5f); }, 1 / 60.0f, legAt(0), math::euler(-80, 0, 0)},
    {"PlayAgainFromTheHeldEnd", [](Figure& f) { f.animator->play("Fall", 0); },
     [](Figure& f) { f.animator->play("Fall", 0, 0.0f); }, 0.0f, legAt(0), math::euler(-80, 0, 0)},
    {"PlayAnotherStateOnAStoppedFigure", [](Figure& f) { stopped(f, "Still"); },
     [](Figure& f) { f.animator->play("Fall", 0, 0.5f); }, 1 / 60.0f, legAt(30), math::euler(-80, 0, 0)},
    {"StoppedFigureStartsAgain",
     [](Figure& f) {
         f.animator->play("Fall", 0, 0.25f);
         f.animator->speed = 0.0f;
     },
     [](Figure& f) { f.animator->speed = 1.0f; }, 0.25f, legAt(30), math::euler(-80, 0, 0)},
};

class AnimHeldPoseTable : public testing::TestWithParam<HeldRow> {};

}  // namespace

TEST_P(AnimHeldPoseTable, PoseFollowsWhatItIsMadeOf) {
    const HeldRow& row = GetParam();
    Engine engine;
    Figure f = makeFigure(engine.scene());
    f.animator->setController(heldPoses());
    row.hold(f);
    // Two seconds: past the fall's end, and long enough for every held pose to settle.
    for (int i = 0; i < 120; ++i) f.animator->evaluate(1 / 60.0f);
    const Vec3 hipsBefore = f.joint(kHips).localPosition();
    row.change(f);
    f.animator->evaluate(row.seconds);
    expectSameRotation(f.joint(kLeftLeg).localRotation(), row.leftLeg, 0.01f, "left leg");
    expectSameRotation(f.joint(kLeftArm).localRotation(), row.leftArm, 0.01f, "left arm");
    // No clip animates the hips: the animator never writes them.
    expectNear(f.joint(kHips).localPosition(), hipsBefore, 0.0f, "hips");
    // A frame later the pose still holds, whatever happened in between.
    f.animator->evaluate(0.0f);
    expectSameRotation(f.joint(kLeftLeg).localRotation(), row.leftLeg, 0.01f, "left leg a frame later");
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimHeldPoseTable, testing::ValuesIn(kHeldRows),
                         [](const testing::TestParamInfo<HeldRow>& i) { return std::string(i.param.name); });

TEST(AnimHeldPose, AHeldPoseWritesTheSameBitsAsAFreshFigure) {
    // The pose a figure holds frame after frame is the pose a figure that
    // has just bound shows for the same states and times, to the last bit.
    Engine engine;
    auto controller = heldPoses();
    Figure held = makeFigure(engine.scene(), "Held");
    held.animator->setController(controller);
    held.animator->play("Fall", 0);
    for (int i = 0; i < 120; ++i) held.animator->evaluate(1 / 60.0f);
    held.joint(kLeftLeg).setLocalRotation(legAt(5));
    held.animator->evaluate(1 / 60.0f);

    Figure fresh = makeFigure(engine.scene(), "Fresh");
    fresh.animator->setController(controller);
    fresh.animator->play("Fall", 0, 1.0f);
    fresh.animator->evaluate(0.0f);
    for (const char* joint : {kLeftLeg, kLeftArm}) {
        const Quat a = held.joint(joint).localRotation();
        const Quat b = fresh.joint(joint).localRotation();
        EXPECT_TRUE(a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z) << joint;
    }
}
