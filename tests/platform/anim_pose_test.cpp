/*
 * Checks animation poses from the bottom up: curve sampling first, then clips, cross-fades, masked
 * layers, one-dimensional blends and the binding of curves to joints. The figure tests send data
 * one way: keys go into clips, clips into a controller's states, and the Animator writes the
 * result to the joint transforms, where the test reads it back. Such a test gives the animator its
 * controller before it sets parameters or layer weights, then runs frames, since the pose changes
 * only when a frame runs. A frame is 1/60 s, and the expected times and fade shares are counted
 * from that. Tables of rows feed the parameterised tests, and each row's name becomes the test's
 * name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/curve.h"
#include "support/test_support.h"
#include "anim_fixture.h"

using namespace anim_test;

namespace {

// One sample of a curve. Only x carries a value, so each expected number can be worked out by
// hand: the wrapping row with keys 0.5 s and 1.5 s, read at 0.25 s, is 0.75 s into the 1 s gap
// that runs over the clip's end, so x has fallen from 10 to 2.5.
struct CurveRow {
    const char* name;
    // Smooth eases by 3t² - 2t³: at a quarter that is 0.1875 - 0.03125 = 0.15625, hence 1.5625 on
    // the way from 0 to 10.
    Interpolation mode;
    // Decides what lies outside the keys: a looping curve blends from the last key round to the
    // first, one that does not loop holds the nearest end key.
    bool loop;
    std::vector<std::pair<float, float>> keys;  // time, x
    float time;
    float expected;
};

// Keys on a 2 s clip.
const CurveRow kCurveRows[] = {
    {"LinearMidway", Interpolation::Linear, false, {{0, 0}, {1, 10}}, 0.25f, 2.5f},
    {"OnAKey", Interpolation::Linear, false, {{0, 0}, {1, 10}, {2, 4}}, 1.0f, 10.0f},
    {"SecondSpan", Interpolation::Linear, false, {{0, 0}, {1, 10}, {2, 4}}, 1.5f, 7.0f},
    {"KeysGivenOutOfOrder", Interpolation::Linear, false, {{1, 10}, {0, 0}}, 0.5f, 5.0f},
    {"SameTimeReplaces", Interpolation::Linear, false, {{0, 0}, {1, 10}, {1, 20}}, 0.5f, 10.0f},
    {"HoldsBeforeTheFirstKey", Interpolation::Linear, false, {{0.5f, 3}, {1, 10}}, 0.25f, 3.0f},
    {"HoldsAfterTheLastKey", Interpolation::Linear, false, {{0, 0}, {1, 10}}, 1.8f, 10.0f},
    {"LoopWrapsToTheFirstKey", Interpolation::Linear, true, {{0, 0}, {1, 10}}, 1.5f, 5.0f},
    {"LoopWrapsBeforeTheFirstKey", Interpolation::Linear, true, {{0.5f, 0}, {1.5f, 10}}, 0.25f, 2.5f},
    {"SmoothEasesAtTheQuarter", Interpolation::Smooth, false, {{0, 0}, {1, 10}}, 0.25f, 1.5625f},
    {"SmoothIsLinearAtTheMiddle", Interpolation::Smooth, false, {{0, 0}, {1, 10}}, 0.5f, 5.0f},
    {"StepHolds", Interpolation::Step, false, {{0, 0}, {1, 10}}, 0.99f, 0.0f},
    {"SingleKey", Interpolation::Linear, true, {{0.7f, 6}}, 1.9f, 6.0f},
};

class AnimCurveTable : public testing::TestWithParam<CurveRow> {};

}  // namespace

TEST_P(AnimCurveTable, Samples) {
    const CurveRow& row = GetParam();
    Vec3Curve curve;
    curve.interpolation = row.mode;
    // Keys go in exactly as the row lists them, so the curve itself has to sort them and replace a
    // key given twice for one time.
    for (auto [t, x] : row.keys) curve.addKey(t, {x, 0, 0});
    // The 2.0f is the clip length, which the curve does not store; it sets how long the wrap from
    // last key to first takes.
    EXPECT_NEAR(curve.sample(row.time, 2.0f, row.loop).x, row.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimCurveTable, testing::ValuesIn(kCurveRows),
                         [](const testing::TestParamInfo<CurveRow>& i) { return std::string(i.param.name); });

// Euler degrees become quaternions when a key is added, so 350 to 10 is a turn of 20 degrees
// through 0. A quarter of the way is 355; blending the plain numbers would give 265.
TEST(AnimClip, RotationsSlerpTheShortWayAndAuthorInEulerDegrees) {
    AnimationClip clip("Turn", 1.0f, false);
    clip.euler("A", 0, {0, 350, 0}).euler("A", 1, {0, 10, 0});
    const JointCurves* a = clip.find("A");
    ASSERT_NE(a, nullptr);
    Quat mid = a->rotation.sample(0.5f, 1.0f, false);
    EXPECT_LE(math::angle(mid, math::kIdentity), 1e-2f) << "through 0, not through 180";
    Quat quarter = a->rotation.sample(0.25f, 1.0f, false);
    EXPECT_LE(math::angle(quarter, math::euler(0, 355, 0)), 1e-2f);

    // The two keys are the same turn with opposite signs. A blend that did not flip one of them
    // would pass through a zero quaternion half way, which is no rotation at all.
    clip.rotation("B", 0, -math::euler(0, 90, 0)).rotation("B", 1, math::euler(0, 90, 0));
    EXPECT_LE(math::angle(clip.find("B")->rotation.sample(0.5f, 1.0f, false), math::euler(0, 90, 0)), 1e-2f)
        << "q and -q are the same turn";
    // A joint that was never given a key has no curves, and find says so with null instead of
    // adding an empty entry.
    EXPECT_EQ(clip.find("C"), nullptr);
}

TEST(AnimClip, ClipTimeAndLength) {
    // Must exist before the clip with the bad length is built, because the message is logged by
    // the constructor.
    testing_support::LogCapture log;
    AnimationClip loop("Loop", 2.0f, true);
    AnimationClip once("Once", 2.0f, false);
    // Looping wraps both ways on the 2 s clip: 5 - 2 * 2 = 1, and -0.5 + 2 = 1.5. A clip that does
    // not loop is clamped to 0..2 instead.
    EXPECT_NEAR(loop.clipTime(5.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(loop.clipTime(-0.5f), 1.5f, 1e-5f);
    EXPECT_EQ(once.clipTime(5.0f), 2.0f);
    EXPECT_EQ(once.clipTime(-1.0f), 0.0f);
    AnimationClip bad("Bad", 0.0f, true);
    // A length of zero would leave nothing to wrap or divide by, so the clip takes 1 s in its
    // place and reports it.
    EXPECT_EQ(bad.length(), 1.0f);
    EXPECT_TRUE(log.contains("'Bad': length 0 is not positive"));
}

namespace {

// Two held poses of the left arm and a fade between them on a bool.
std::shared_ptr<AnimatorController> twoPoses(float fade) {
    // A single key at 0 makes the clip a constant pose, so whatever the joint shows depends on the
    // fade alone and not on the time within either clip. Position, rotation and scale are all
    // keyed so that each channel is seen to blend.
    auto a = std::make_shared<AnimationClip>("A", 1.0f, true);
    a->position(kLeftArm, 0, {0, 1, 0}).euler(kLeftArm, 0, {0, 0, 0}).scale(kLeftArm, 0, Vec3(1));
    auto b = std::make_shared<AnimationClip>("B", 1.0f, true);
    b->position(kLeftArm, 0, {0, 3, 2}).euler(kLeftArm, 0, {90, 0, 0}).scale(kLeftArm, 0, Vec3(2));
    auto c = std::make_shared<AnimatorController>();
    // The first state added is the one a figure starts in, so a figure shows the first pose until
    // the bool is set.
    c->addBool("B_b");
    c->addState("A", a);
    c->addState("B", b);
    c->addTransition("A", "B", fade).when("B_b", AnimatorCondition::If);
    return c;
}

}  // namespace

class AnimCrossFadePose : public testing::TestWithParam<int> {};

// The 0.4 s fade is 24 frames, so each quarter is 6. The frame that notices the bool starts the
// fade at progress 0 and does not advance it, which is why one extra frame is run. At two quarters
// that makes 13 frames, and position (0, 2, 1), scale 1.5 and a 45 degree turn.
TEST_P(AnimCrossFadePose, PoseAlongTheFadeIsTheBlendOfBoth) {
    const int quarters = GetParam();  // how far through the 0.4 s fade
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(twoPoses(0.4f));
    engine.runFrames(2);
    fig.animator->setBool("B_b", true);
    engine.runFrames(1 + 6 * quarters);  // the fade starts, then counts 6 frames a quarter
    const float t = quarters / 4.0f;
    Transform& arm = fig.joint(kLeftArm);
    // At the fourth quarter the fade is over and progress reads 0 again, not 1, though the pose is
    // fully the second one.
    EXPECT_NEAR(fig.animator->transitionProgress(), quarters < 4 ? t : 0.0f, 1e-4f);
    expectNear(arm.localPosition(), math::lerp(Vec3(0, 1, 0), Vec3(0, 3, 2), t), 1e-4f, "position");
    expectNear(arm.localScale(), Vec3(1 + t), 1e-4f, "scale");
    EXPECT_NEAR(math::angle(arm.localRotation(), math::kIdentity), 90 * t, 1e-2f) << "rotation";
    // The angle above would also accept a turn about another axis; this pins the axis and the
    // direction.
    expectSameRotation(arm.localRotation(), math::euler(90 * t, 0, 0), 1e-2f, "about X");
}

INSTANTIATE_TEST_SUITE_P(Quarters, AnimCrossFadePose, testing::Values(0, 1, 2, 3, 4));

// An interrupting fade must start from the blended pose on screen, not from either state's own
// pose. All the poses are constant, so the height of the arm alone tells which pose the new fade
// started from.
TEST(AnimCrossFade, AnInterruptedFadeCarriesOnFromWhereTheFigureIs) {
    auto c = twoPoses(0.4f);
    auto mid = std::make_shared<AnimationClip>("C", 1.0f, true);
    mid->position(kLeftArm, 0, {0, -5, 0}).euler(kLeftArm, 0, {0, 0, 0}).scale(kLeftArm, 0, Vec3(1));
    c->addTrigger("C_t");
    c->addState("C", mid);
    c->addAnyStateTransition("C", 0.4f).when("C_t", AnimatorCondition::If);

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(c);
    fig.animator->setBool("B_b", true);
    // One frame to start the fade and 12 of its 24 to reach the middle, between y = 1 and y = 3.
    engine.runFrames(13);  // half way from A to B: y = 2
    Transform& arm = fig.joint(kLeftArm);
    EXPECT_NEAR(arm.localPosition().y, 2.0f, 1e-4f);
    fig.animator->setTrigger("C_t");
    // This frame only starts the second fade, at progress 0, so the arm must not have moved yet.
    engine.runFrames(1);
    EXPECT_EQ(fig.animator->nextState().name, "C");
    EXPECT_NEAR(arm.localPosition().y, 2.0f, 1e-4f) << "no jump back to A or on to B";
    engine.runFrames(12);
    // The old fade is frozen at y = 2, giving -1.5. Had it gone on running underneath, it would
    // have reached 3 by now and the result would be -1.
    EXPECT_NEAR(arm.localPosition().y, (2.0f + -5.0f) / 2, 1e-4f) << "half way from the held pose to C";
    engine.runFrames(12);
    EXPECT_FALSE(fig.animator->isInTransition());
    EXPECT_NEAR(arm.localPosition().y, -5.0f, 1e-4f);
}

namespace {

// The walk on the base layer, a rifle pose on an upper-body layer by weapon.
std::shared_ptr<AnimatorController> walkWithRifle() {
    auto c = std::make_shared<AnimatorController>();
    c->addInt("WeaponType_int");
    c->addState("Walk", walkClip());
    // The mask names the spine and so takes in the arms below it, but not the hips or legs. The
    // rifle clip also turns the hips by 40 degrees, which this mask has to drop.
    int upper = c->addLayer("UpperBody", 1.0f, AvatarMask{{kSpine}});
    // A state with no clip lets the base layer show through, even at full layer weight.
    c->addState("NoWeapon", nullptr, upper);
    c->addState("Rifle", riflePoseClip(), upper);
    // The two conditions are exact opposites, so one of them holds for every weapon number, and
    // zero-length fades leave no frames of mixed pose to allow for.
    c->addAnyStateTransition("Rifle", 0.0f, upper).when("WeaponType_int", AnimatorCondition::Equals, 2);
    c->addAnyStateTransition("NoWeapon", 0.0f, upper).when("WeaponType_int", AnimatorCondition::NotEquals, 2);
    return c;
}

struct LayerRow {
    const char* name;
    int weapon;
    float weight;  // of the upper-body layer
    // Not always the weight: with no weapon the layer's weight is 1 but its state is empty, so the
    // share is 0.
    float armShare;  // how much of the rifle pose the arms show
};

const LayerRow kLayerRows[] = {
    {"RifleOverTheWalk", 2, 1.0f, 1.0f},
    {"HalfWeight", 2, 0.5f, 0.5f},
    {"LayerOff", 2, 0.0f, 0.0f},
    {"EmptyStateLeavesTheWalk", 0, 1.0f, 0.0f},
};

class AnimLayerTable : public testing::TestWithParam<LayerRow> {};

}  // namespace

// Both figures live in one engine and start the same walk on the same frame, so the walker is a
// live reference at every frame. The 40 frames cover two thirds of the 1 s step cycle, past the
// half where the legs change over.
TEST_P(AnimLayerTable, UpperBodyPoseOverTheLegsWalk) {
    const LayerRow& row = GetParam();
    Engine engine;
    // The same walk alone, on a second figure, is what the legs must match.
    Figure walker = makeFigure(engine.scene(), "Walker");
    auto plain = std::make_shared<AnimatorController>();
    plain->addState("Walk", walkClip());
    walker.animator->setController(plain);
    Figure soldier = makeFigure(engine.scene(), "Soldier");
    Animator& a = *soldier.animator;
    a.setController(walkWithRifle());
    ASSERT_EQ(a.layerIndex("UpperBody"), 1);
    a.setLayerWeight(1, row.weight);
    a.setInteger("WeaponType_int", row.weapon);

    // Must stay equal to the left arm key in riflePoseClip.
    const Quat rifleArm = math::euler(-80, 10, 0);
    for (int frame = 1; frame <= 40; ++frame) {
        engine.runFrames(1);
        const std::string at = std::string(" at frame ") + std::to_string(frame);
        for (const char* leg : {kLeftLeg, kRightLeg, kHips}) {
            // Compared exactly, not within a tolerance: masked joints must get the base layer's
            // value untouched, and even a blend that rounds differently would show.
            EXPECT_EQ(soldier.joint(leg).localRotation(), walker.joint(leg).localRotation()) << leg << at;
            EXPECT_EQ(soldier.joint(leg).localPosition(), walker.joint(leg).localPosition()) << leg << at;
        }
        // The arm keeps swinging under a half-weight layer, so the expected value is rebuilt from
        // the walker's arm each frame.
        Quat expected = math::slerp(walker.joint(kLeftArm).localRotation(), rifleArm, row.armShare);
        expectSameRotation(soldier.joint(kLeftArm).localRotation(), expected, 1e-2f, std::string("left arm") + at);
    }
    EXPECT_EQ(a.currentState(1).name, row.weapon == 2 ? "Rifle" : "NoWeapon");
    EXPECT_EQ(a.currentState(0).name, "Walk");
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimLayerTable, testing::ValuesIn(kLayerRows),
                         [](const testing::TestParamInfo<LayerRow>& i) { return std::string(i.param.name); });

// The base layer has nothing beneath it to show through, so its weight stays 1. A refused call
// logs and changes nothing, while a weight out of range on a real layer is clamped, 3 to 1. Asking
// for the state of a layer that does not exist gives an empty name.
TEST(AnimLayers, BaseLayerWeightIsFixedAndBadLayersAreRefused) {
    testing_support::LogCapture log;
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(walkWithRifle());
    fig.animator->setLayerWeight(0, 0.0f);
    fig.animator->setLayerWeight(7, 0.5f);
    EXPECT_EQ(fig.animator->layerWeight(0), 1.0f);
    EXPECT_EQ(fig.animator->layerWeight(1), 1.0f);
    fig.animator->setLayerWeight(1, 3.0f);
    EXPECT_EQ(fig.animator->layerWeight(1), 1.0f) << "clamped";
    EXPECT_TRUE(log.contains("no override layer 0"));
    EXPECT_TRUE(log.contains("no override layer 7"));
    EXPECT_EQ(fig.animator->currentState(5).name, "");
}

namespace {

struct BlendRow {
    const char* name;
    float speed;
    float hipsHeight;
    // Clip lengths blend with the same weights as the poses: a quarter of the way up the speed
    // range is half idle and half walk, so (1 + 2) / 2 = 1.5 s.
    float length;
};

// Idle (1 s) at 0, walk (2 s) at 0.5, run (1 s) at 1; each holds the hips at
// its own height so the blend weights show.
const BlendRow kBlendRows[] = {
    {"BelowTheFirst", -1.0f, 0.0f, 1.0f},
    {"AtIdle", 0.0f, 0.0f, 1.0f},
    {"QuarterWay", 0.25f, 0.5f, 1.5f},
    {"AtWalk", 0.5f, 1.0f, 2.0f},
    {"BetweenWalkAndRun", 0.75f, 1.5f, 1.5f},
    {"PastTheRun", 3.0f, 2.0f, 1.0f},
};

class AnimBlendTable : public testing::TestWithParam<BlendRow> {};

}  // namespace

TEST_P(AnimBlendTable, OneDimensionalBlendBySpeed) {
    const BlendRow& row = GetParam();
    auto hold = [](const char* name, float length, float y) {
        auto c = std::make_shared<AnimationClip>(name, length, true);
        c->position(kHips, 0, {0, y, 0});
        return c;
    };
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    // The motions are added out of order on purpose: the blend has to find neighbours by
    // threshold, not by order of adding.
    c->addBlendState("Locomotion", "Speed_f")
        .motion(1.0f, hold("Run", 1.0f, 2.0f))
        .motion(0.0f, hold("Idle", 1.0f, 0.0f))
        .motion(0.5f, hold("Walk", 2.0f, 1.0f));

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(c);
    fig.animator->setFloat("Speed_f", row.speed);
    engine.runFrames(3);
    EXPECT_NEAR(fig.joint(kHips).localPosition().y, row.hipsHeight, 1e-4f);
    EXPECT_NEAR(fig.animator->currentState().length, row.length, 1e-4f);
    // Three frames are 0.05 s, so at the blended length of 1.5 s the state is 0.0333 of the way
    // through. Measuring against either clip's own length would miss this.
    EXPECT_NEAR(fig.animator->currentState().normalizedTime, 3 / 60.0f / row.length, 1e-4f);
    EXPECT_TRUE(fig.animator->currentState().loop);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimBlendTable, testing::ValuesIn(kBlendRows),
                         [](const testing::TestParamInfo<BlendRow>& i) { return std::string(i.param.name); });

TEST(AnimJoints, ChannelsNoClipAnimatesStayWithTheGame) {
    // The walk turns the legs and arms; it never moves or scales them, and
    // never touches the feet, so code that does keeps its values.
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    auto c = std::make_shared<AnimatorController>();
    c->addState("Walk", walkClip());
    fig.animator->setController(c);
    Transform& leg = fig.joint(kLeftLeg);
    Transform& foot = fig.joint(kLeftFoot);
    for (int f = 0; f < 10; ++f) {
        // Written again before each frame, so the animator runs after the write and would
        // overwrite it if it owned the channel.
        leg.setLocalScale(Vec3(1.5f));
        foot.setLocalRotation(math::euler(0, 0, 15));
        engine.runFrames(1);
        EXPECT_EQ(leg.localScale(), Vec3(1.5f));
        EXPECT_EQ(leg.localPosition(), Vec3(-0.15f, 0, 0));
        expectSameRotation(foot.localRotation(), math::euler(0, 0, 15), 1e-3f, "foot");
    }
    // Ten frames are a third of the half cycle; eased, that is 0.259 of the way from -30 to 30
    // degrees, so the leg stands near -14.
    EXPECT_GT(math::angle(leg.localRotation(), math::kIdentity), 1.0f) << "the walk does turn the leg";
}

// The hips are bound because one state's clip moves them, so a state without a curve for them must
// still give them a value. It gives the one read at binding; otherwise they would stay at 5 after
// the lift ends.
TEST(AnimJoints, AStateWithoutAJointsCurveShowsItsRestPose) {
    auto lift = std::make_shared<AnimationClip>("Lift", 1.0f, true);
    lift->position(kHips, 0, {0, 5, 0});
    auto c = std::make_shared<AnimatorController>();
    c->addBool("Lift_b");
    c->addState("Rest", nullptr);
    c->addState("Lift", lift);
    c->addTransition("Rest", "Lift", 0.0f).when("Lift_b", AnimatorCondition::If);
    c->addTransition("Lift", "Rest", 0.0f).when("Lift_b", AnimatorCondition::IfNot);

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(c);
    // Binds the figure while the hips still stand at their height of 1, before any clip has moved
    // them.
    engine.runFrames(1);
    fig.animator->setBool("Lift_b", true);
    engine.runFrames(2);
    EXPECT_EQ(fig.joint(kHips).localPosition(), Vec3(0, 5, 0));
    fig.animator->setBool("Lift_b", false);
    engine.runFrames(2);
    EXPECT_EQ(fig.joint(kHips).localPosition(), Vec3(0, 1, 0)) << "the position the hips had when bound";
}

// A missing joint costs one log line, not one a frame, and does not stop the clip's other joints.
// Joints are looked up by path at binding, so one created later needs a rebind, while a destroyed
// one drops out of the count by itself.
TEST(AnimJoints, MissingJointsAreLoggedOnceAndRebindFindsNewOnes) {
    testing_support::LogCapture log;
    auto clip = std::make_shared<AnimationClip>("Tail", 1.0f, true);
    clip->euler("Hips/Tail", 0, {0, 0, 0}).euler("Hips/Tail", 0.5f, {0, 40, 0});
    clip->euler(kLeftLeg, 0, {10, 0, 0});
    auto c = std::make_shared<AnimatorController>();
    c->addState("Wag", clip);

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(c);
    engine.runFrames(5);
    EXPECT_EQ(fig.animator->boundJointCount(), 1);
    int lines = 0;
    for (const auto& l : log.lines())
        if (l.find("no joint 'Hips/Tail'") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    expectSameRotation(fig.joint(kLeftLeg).localRotation(), math::euler(10, 0, 0), 1e-3f, "the joints found still move");

    // Parented to the hips, so that its path matches the clip's "Hips/Tail".
    Transform& tail = engine.scene().createObject("Tail", &fig.joint(kHips)).transform();
    engine.runFrames(1);
    EXPECT_EQ(tail.localRotation(), math::kIdentity) << "not bound until asked";
    fig.animator->rebind();
    // A quarter of a second is half way to the 40 degree key, far enough for the turn to be plain.
    engine.runFrames(15);
    EXPECT_EQ(fig.animator->boundJointCount(), 2);
    EXPECT_GT(math::angle(tail.localRotation(), math::kIdentity), 1.0f);

    // A joint destroyed under a playing figure is simply no longer written.
    destroy(tail.gameObject());
    engine.runFrames(2);
    EXPECT_EQ(fig.animator->boundJointCount(), 1);
}

TEST(AnimJoints, AControllerChangedAfterBindingIsPickedUp) {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    c->addState("Idle", nullptr);
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(c);
    fig.animator->setFloat("Speed_f", 0.7f);
    engine.runFrames(2);

    c->addBool("Crouch_b");
    c->addState("Walk", walkClip());
    c->addTransition("Idle", "Walk", 0.0f).when("Speed_f", AnimatorCondition::Greater, 0.5f);
    engine.runFrames(2);
    EXPECT_EQ(fig.animator->currentState().name, "Walk");
    EXPECT_EQ(fig.animator->getFloat("Speed_f"), 0.7f) << "values set before the change are kept";
    EXPECT_FALSE(fig.animator->getBool("Crouch_b"));
    EXPECT_GT(math::angle(fig.joint(kLeftLeg).localRotation(), math::kIdentity), 1.0f) << "new joints bound";
}

// The controller holds only the description; parameter values and the current state belong to each
// Animator. Setting the speed on one figure must therefore leave the other idle, with its leg
// exactly at identity.
TEST(AnimJoints, OneControllerDrivesManyFiguresApart) {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    c->addState("Idle", idleClip());
    c->addState("Walk", walkClip());
    c->addTransition("Idle", "Walk", 0.0f).when("Speed_f", AnimatorCondition::Greater, 0.1f);
    Engine engine;
    Figure a = makeFigure(engine.scene(), "A");
    Figure b = makeFigure(engine.scene(), "B");
    a.animator->setController(c);
    b.animator->setController(c);
    a.animator->setFloat("Speed_f", 1.0f);
    engine.runFrames(10);
    EXPECT_EQ(a.animator->currentState().name, "Walk");
    EXPECT_EQ(b.animator->currentState().name, "Idle");
    EXPECT_EQ(b.animator->getFloat("Speed_f"), 0.0f);
    EXPECT_EQ(b.joint(kLeftLeg).localRotation(), math::kIdentity);
}
