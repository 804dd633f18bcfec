/*
 * Drives an Animator frame by frame through small controllers and checks which state it is in,
 * whether it is fading and how far each state's clock has run. Most checks are tables: a row sets
 * parameters, the engine runs a fixed number of frames, and the expected clock is written as the
 * number of frames counted over the clip's length. The controller must be set before the
 * parameters, because setting it loads the declared defaults. Expected values depend on the frame
 * in which a transition is taken, so a changed fade or clip length in the shared locomotion
 * controller shifts many rows at once.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "support/test_support.h"
#include "anim_fixture.h"

using namespace anim_test;

namespace {

// NaN can't be mistaken for a real clock value, but it also compares unequal to itself, so the
// test has to detect it with std::isnan and not with ==.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();  // do not check

// A figure's base layer: idle, walk and run by speed, a jump by trigger that
// returns by exit time, and death from any state.
std::shared_ptr<AnimatorController> locomotion() {
    // Both speed thresholds are strict on either side, so a speed of exactly 0.1 or 0.5 leaves the
    // figure in whichever state it is in. Idle has no direct way to Run: a speed of 0.8 first
    // fades into Walk and only then into Run.
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    c->addBool("Death_b");
    c->addTrigger("Jump_t");
    c->addState("Idle", idleClip());
    c->addState("Walk", walkClip(1.0f));
    c->addState("Run", walkClip(0.8f));
    c->addState("Jump", std::make_shared<AnimationClip>("Jump", 0.5f, false));
    c->addState("Death", std::make_shared<AnimationClip>("Death", 2.0f, false));
    c->addTransition("Idle", "Walk", 0.25f).when("Speed_f", AnimatorCondition::Greater, 0.1f);
    c->addTransition("Walk", "Idle", 0.25f).when("Speed_f", AnimatorCondition::Less, 0.1f);
    c->addTransition("Walk", "Run", 0.1f).when("Speed_f", AnimatorCondition::Greater, 0.5f);
    c->addTransition("Run", "Walk", 0.1f).when("Speed_f", AnimatorCondition::Less, 0.5f);
    c->addTransition("Idle", "Jump", 0.1f).when("Jump_t", AnimatorCondition::If);
    // With no condition, the clock alone ends the jump: 0.9 of the 0.5 s clip is 0.45 s, about 27
    // frames after the jump's clock starts.
    c->addTransition("Jump", "Idle", 0.2f).exitTime(0.9f);
    // The bool stays true after it is taken, unlike a trigger. The table relies on this transition
    // not re-entering Death while Death is already current.
    c->addAnyStateTransition("Death", 0.2f).when("Death_b", AnimatorCondition::If);
    return c;
}

// A parameter change made before the given frame runs (frames are 1/60 s).
struct Change {
    int beforeFrame;
    const char* parameter;
    float value;  // bools 0 / 1; triggers are set whatever the value
};

// Looks up the declared type so that a table row can give a plain float for whatever kind of
// parameter it names. The function returns void because ASSERT_GE needs that. A failed assertion
// leaves only this function, before the index of -1 could be used, and the calling test goes on.
void apply(Animator& a, const Change& ch) {
    const auto& params = a.controller()->parameters();
    int i = a.controller()->parameterIndex(ch.parameter);
    ASSERT_GE(i, 0) << ch.parameter;
    switch (params[static_cast<size_t>(i)].type) {
        case AnimatorParameterType::Float: a.setFloat(ch.parameter, ch.value); break;
        case AnimatorParameterType::Int: a.setInteger(ch.parameter, static_cast<int>(ch.value)); break;
        case AnimatorParameterType::Bool: a.setBool(ch.parameter, ch.value != 0.0f); break;
        case AnimatorParameterType::Trigger: a.setTrigger(ch.parameter); break;
    }
}

// Changes go in before the frame runs, so one with beforeFrame 0 is already seen by the first
// frame. Several changes for the same frame are applied in list order, and one whose number is not
// below the frame count is never applied.
void runWith(Engine& engine, Animator& a, const std::vector<Change>& changes, int frames) {
    for (int f = 0; f < frames; ++f) {
        for (const Change& ch : changes)
            if (ch.beforeFrame == f) apply(a, ch);
        engine.runFrames(1);
    }
}

// One run from a fresh figure: the changes to make, how many frames to run, and what must be true
// at the end.
struct Row {
    const char* name;
    std::vector<Change> changes;
    int frames;
    const char* state;
    bool inTransition;
    // Must be empty outside a transition, since the test compares it in both cases.
    const char* next;  // during a transition
    float normalizedTime;  // of the current state
    float nextNormalizedTime;
};

// A transition is taken in the frame its conditions first hold; the fade
// then counts from the next frame, and so does the destination's clock.
const Row kRows[] = {
    {"NothingSetStaysIdle", {}, 30, "Idle", false, "", 0.5f, kAny},
    {"HalfWayIntoTheWalk", {{0, "Speed_f", 0.3f}}, 10, "Idle", true, "Walk", 10 / 60.0f, 9 / 60.0f},
    {"WalkingOnceTheFadeIsDone", {{0, "Speed_f", 0.3f}}, 30, "Walk", false, "", 29 / 60.0f, kAny},
    {"ThroughTheWalkIntoTheRun", {{0, "Speed_f", 0.8f}}, 60, "Run", false, "", 44 / 60.0f / 0.8f, kAny},
    {"BackToIdleWhenStopping", {{0, "Speed_f", 0.3f}, {30, "Speed_f", 0.0f}}, 60, "Idle", false, "", 29 / 60.0f,
     kAny},
    {"AFadeIsNotCutShortByItsSourcesTransitions",
     {{0, "Speed_f", 0.3f}, {5, "Speed_f", 0.0f}}, 30, "Walk", true, "Idle", kAny, 14 / 60.0f},
    {"DeathFromTheWalk", {{0, "Speed_f", 0.3f}, {30, "Death_b", 1}}, 60, "Death", false, "", 29 / 60.0f / 2.0f, kAny},
    {"DeathInterruptsAFade", {{0, "Speed_f", 0.3f}, {5, "Death_b", 1}}, 10, "Walk", true, "Death", kAny,
     4 / 60.0f / 2.0f},
    {"DeathDoesNotRestartItself", {{0, "Death_b", 1}}, 120, "Death", false, "", 119 / 60.0f / 2.0f, kAny},
    {"JumpByTrigger", {{0, "Jump_t", 1}}, 20, "Jump", false, "", 19 / 60.0f / 0.5f, kAny},
    {"BackFromTheJumpByExitTime", {{0, "Jump_t", 1}}, 60, "Idle", false, "", kAny, kAny},
    {"DeathIgnoresSpeed", {{0, "Death_b", 1}, {30, "Speed_f", 0.8f}}, 60, "Death", false, "", 59 / 60.0f / 2.0f,
     kAny},
};

class AnimStateTable : public testing::TestWithParam<Row> {};

}  // namespace

// Worked example: at speed 0.8 the walk is taken in frame 1 and its 0.25 s fade fills frames 2 to
// 16. The run is taken in frame 16 too, so its clock counts frames 17 to 60, which is 44 frames of
// a 0.8 s clip. When death interrupts the fade to the walk, the walk becomes the current state
// although that fade never finished.
TEST_P(AnimStateTable, StateAfterParameterChanges) {
    const Row& row = GetParam();
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    fig.animator->setController(locomotion());
    runWith(engine, *fig.animator, row.changes, row.frames);

    Animator& a = *fig.animator;
    EXPECT_EQ(a.currentState().name, row.state);
    EXPECT_EQ(a.isInTransition(), row.inTransition);
    EXPECT_EQ(a.nextState().name, row.next);
    // Rows holding kAny skip the clock check, as a comparison with NaN would fail whatever the
    // animator reports.
    if (!std::isnan(row.normalizedTime)) {
        EXPECT_NEAR(a.currentState().normalizedTime, row.normalizedTime, 1e-4f);
    }
    if (!std::isnan(row.nextNormalizedTime)) {
        EXPECT_NEAR(a.nextState().normalizedTime, row.nextNormalizedTime, 1e-4f);
    }
}

// The row's name becomes part of the test's name, so it has to be unique within the table and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Rows, AnimStateTable, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

namespace {

// One transition from "From" to "To" on one condition.
struct ConditionRow {
    const char* name;
    AnimatorParameterType type;
    const char* declared;  // the parameter the controller has
    const char* tested;    // the parameter the condition names
    AnimatorCondition mode;
    float threshold;
    // For a trigger only a positive value sets it; -1 leaves it unset.
    float value;  // set before the first frame
    bool taken;
};

// The rows for building mistakes use values that would satisfy the condition if the mistake were
// overlooked: a missing parameter read as 0 is less than 10, 0 equals 0, and an unset trigger is
// "not set". Only real rejection keeps the figure in "From". For the rounding rule, 3 is greater
// than 2.5, but would not be greater than a threshold rounded to 3.
const ConditionRow kConditionRows[] = {
    {"FloatGreaterAbove", AnimatorParameterType::Float, "P", "P", AnimatorCondition::Greater, 0.5f, 0.6f, true},
    {"FloatGreaterIsStrict", AnimatorParameterType::Float, "P", "P", AnimatorCondition::Greater, 0.5f, 0.5f, false},
    {"FloatLessBelow", AnimatorParameterType::Float, "P", "P", AnimatorCondition::Less, 0.5f, 0.4f, true},
    {"FloatLessIsStrict", AnimatorParameterType::Float, "P", "P", AnimatorCondition::Less, 0.5f, 0.5f, false},
    {"IntEquals", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Equals, 2, 2, true},
    {"IntEqualsOther", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Equals, 2, 3, false},
    {"IntNotEquals", AnimatorParameterType::Int, "P", "P", AnimatorCondition::NotEquals, 2, 3, true},
    {"IntNotEqualsSame", AnimatorParameterType::Int, "P", "P", AnimatorCondition::NotEquals, 2, 2, false},
    {"IntGreater", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Greater, 7, 8, true},
    {"IntGreaterIsStrict", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Greater, 7, 7, false},
    {"IntLess", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Less, 1, 0, true},
    // An integer is tested against its threshold rounded (halves away from
    // zero) for equality, and against the threshold itself for order.
    {"IntEqualsRoundsTheThreshold", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Equals, 2.5f, 3, true},
    {"IntEqualsRoundsNegativeHalves", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Equals, -1.5f, -2, true},
    {"IntNotEqualsRoundsTheThreshold", AnimatorParameterType::Int, "P", "P", AnimatorCondition::NotEquals, 2.4f, 2, false},
    {"IntGreaterThanAFraction", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Greater, 2.5f, 3, true},
    {"IntLessThanAFraction", AnimatorParameterType::Int, "P", "P", AnimatorCondition::Less, 2.5f, 3, false},
    {"BoolIfTrue", AnimatorParameterType::Bool, "P", "P", AnimatorCondition::If, 0, 1, true},
    {"BoolIfFalse", AnimatorParameterType::Bool, "P", "P", AnimatorCondition::If, 0, 0, false},
    {"BoolIfNotFalse", AnimatorParameterType::Bool, "P", "P", AnimatorCondition::IfNot, 0, 0, true},
    {"TriggerSet", AnimatorParameterType::Trigger, "P", "P", AnimatorCondition::If, 0, 1, true},
    {"TriggerNotSet", AnimatorParameterType::Trigger, "P", "P", AnimatorCondition::If, 0, -1, false},
    // Building mistakes leave a transition that is never taken.
    {"UnknownParameterNeverHolds", AnimatorParameterType::Float, "P", "Q", AnimatorCondition::Less, 10, 0, false},
    {"FloatEqualsDoesNotFit", AnimatorParameterType::Float, "P", "P", AnimatorCondition::Equals, 0, 0, false},
    {"TriggerIfNotDoesNotFit", AnimatorParameterType::Trigger, "P", "P", AnimatorCondition::IfNot, 0, -1, false},
};

class AnimConditionTable : public testing::TestWithParam<ConditionRow> {};

}  // namespace

// Builds a two-state controller around the row's single condition, checks whether building it
// logged a mistake, then runs it to see if the transition is taken. The log is captured before the
// controller exists, because the mistakes are reported while it is being built.
TEST_P(AnimConditionTable, TransitionTakenOrNot) {
    const ConditionRow& row = GetParam();
    testing_support::LogCapture log;
    auto c = std::make_shared<AnimatorController>();
    switch (row.type) {
        case AnimatorParameterType::Float: c->addFloat(row.declared); break;
        case AnimatorParameterType::Int: c->addInt(row.declared); break;
        case AnimatorParameterType::Bool: c->addBool(row.declared); break;
        case AnimatorParameterType::Trigger: c->addTrigger(row.declared); break;
    }
    // The states have no clips, so nothing but the condition can decide the outcome.
    c->addState("From", nullptr);
    c->addState("To", nullptr);
    // A fade of zero length lets the check look at the current state alone, without waiting for a
    // transition to end.
    c->addTransition("From", "To", 0.0f).when(row.tested, row.mode, row.threshold);
    // Works out from the row itself whether the condition is unusable: a name that was not
    // declared, or a mode that does not fit the type. The std::string makes this a comparison of
    // text and not of two pointers.
    bool broken = std::string(row.declared) != row.tested ||
                  (row.type == AnimatorParameterType::Float && row.mode == AnimatorCondition::Equals) ||
                  (row.type == AnimatorParameterType::Trigger && row.mode == AnimatorCondition::IfNot);
    // Checks both directions: a broken condition must be logged, and a sound one must not mention
    // the controller at all.
    EXPECT_EQ(log.contains("AnimatorController"), broken) << "a building mistake is logged";

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    // Has to come before the setters below, since setting a controller puts its parameters back to
    // their defaults.
    a.setController(c);
    switch (row.type) {
        case AnimatorParameterType::Float: a.setFloat("P", row.value); break;
        case AnimatorParameterType::Int: a.setInteger("P", static_cast<int>(row.value)); break;
        case AnimatorParameterType::Bool: a.setBool("P", row.value != 0); break;
        case AnimatorParameterType::Trigger:
            if (row.value > 0) a.setTrigger("P");
            break;
    }
    // The condition holds from the first frame; the second leaves room for the zero-length fade to
    // have finished.
    engine.runFrames(2);
    EXPECT_EQ(a.currentState().name, row.taken ? "To" : "From");
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimConditionTable, testing::ValuesIn(kConditionRows),
                         [](const testing::TestParamInfo<ConditionRow>& i) { return std::string(i.param.name); });

// Follows one trigger through its life: set where no transition wants it, kept until the figure is
// back in idle, cleared when the jump takes it, and finally withdrawn by a reset before a frame
// could see it.
TEST(AnimTriggers, ConsumedOnlyByTheTransitionThatTakesThem) {
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(locomotion());

    // Walking, nothing leaves the walk by the jump trigger: it waits.
    a.setFloat("Speed_f", 0.3f);
    engine.runFrames(30);
    a.setTrigger("Jump_t");
    engine.runFrames(10);
    EXPECT_EQ(a.currentState().name, "Walk");
    EXPECT_TRUE(a.getTrigger("Jump_t")) << "no transition took it";

    // Back in idle the waiting trigger is taken, and gone.
    a.setFloat("Speed_f", 0.0f);
    // The count is chosen to land inside the fade to the jump. The fade back to idle is taken in
    // the first frame and ends 15 frames later, in frame 16, where the waiting trigger is taken as
    // well. Four of the jump fade's six frames have then passed by frame 20.
    engine.runFrames(20);
    EXPECT_EQ(a.nextState().name, "Jump");
    EXPECT_FALSE(a.getTrigger("Jump_t"));

    // Once back from the jump it does not jump again.
    engine.runFrames(60);
    // Long enough for the whole return: about 27 frames up to the jump's exit time, then a
    // 12-frame fade back to idle. A trigger left set would have started a second jump by now.
    EXPECT_EQ(a.currentState().name, "Idle");
    EXPECT_FALSE(a.isInTransition());

    // A reset trigger is never taken.
    a.setTrigger("Jump_t");
    a.resetTrigger("Jump_t");
    engine.runFrames(5);
    EXPECT_EQ(a.currentState().name, "Idle");
    EXPECT_FALSE(a.isInTransition());
}

// Uses a transition that may re-enter its own state, so only the clearing of the trigger stops it
// from firing again in each frame.
TEST(AnimTriggers, AnyStateTransitionsTakeTheirTriggersToo) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Hit_t");
    c->addState("Idle", nullptr);
    c->addState("Flinch", std::make_shared<AnimationClip>("Flinch", 0.5f, false));
    // The exit lies at the end of the 0.5 s clip, 30 frames in, so it plays no part in the 10
    // frames checked below.
    c->addTransition("Flinch", "Idle", 0.0f).exitTime(1.0f);
    c->addAnyStateTransition("Flinch", 0.0f).when("Hit_t", AnimatorCondition::If).canTransitionToSelf(true);

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(c);
    engine.runFrames(2);
    a.setTrigger("Hit_t");
    engine.runFrames(10);
    EXPECT_EQ(a.currentState().name, "Flinch");
    // Flinch is entered in the first of the 10 frames and counts the other nine: 0.15 s of a 0.5 s
    // clip is 0.3. Restarting in every frame would leave it at 0.
    EXPECT_NEAR(a.currentState().normalizedTime, 9 / 60.0f / 0.5f, 1e-4f) << "entered once, not every frame";
    a.setTrigger("Hit_t");
    engine.runFrames(1);
    // The restart falls in the frame just run, and the new clock only counts from the next one.
    EXPECT_NEAR(a.currentState().normalizedTime, 0.0f, 1e-6f) << "a second hit restarts it";
}

namespace {

struct ExitRow {
    const char* name;
    float exitTime;
    bool loop;
    // Counted from 0, unlike startFrame below.
    int conditionFrame;  // the bool is set before this frame; -1: no condition
    int startFrame;      // the frame in which the fade begins (1-based)
};

// The source state is 1 s long and starts with the first frame, so after
// frame n its normalized time reads n / 60.
const ExitRow kExitRows[] = {
    {"AtTheExitPoint", 0.51f, true, -1, 31},
    {"ConditionLateWaitsForTheNextLoop", 0.51f, true, 40, 91},
    {"ConditionInTimeGoesAtTheExitPoint", 0.51f, true, 10, 31},
    {"PastTheEndOfAClipThatDoesNotLoop", 1.0f, false, 80, 81},
    {"ExitAfterTwoLoops", 2.01f, true, -1, 121},
};

class AnimExitTimeTable : public testing::TestWithParam<ExitRow> {};

}  // namespace

// Runs one frame at a time and records the first frame after which the animator reports a
// transition.
TEST_P(AnimExitTimeTable, FadeStartsAtTheExitTime) {
    const ExitRow& row = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->addBool("Go_b");
    c->addState("A", std::make_shared<AnimationClip>("A", 1.0f, row.loop));
    c->addState("B", nullptr);
    auto t = c->addTransition("A", "B", 0.1f);
    t.exitTime(row.exitTime);
    // With a condition added, both the exit time and the condition have to be met.
    if (row.conditionFrame >= 0) t.when("Go_b", AnimatorCondition::If);

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(c);
    int started = -1;
    // The latest expected start is frame 121, so 200 frames leave room to spare. If no fade
    // begins, started stays at -1 and the comparison fails.
    for (int f = 1; f <= 200 && started < 0; ++f) {
        // Turns the loop's count from 1 into the row's count from 0. A conditionFrame of -1 never
        // matches.
        if (f - 1 == row.conditionFrame) a.setBool("Go_b", true);
        engine.runFrames(1);
        if (a.isInTransition()) started = f;
    }
    EXPECT_EQ(started, row.startFrame);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimExitTimeTable, testing::ValuesIn(kExitRows),
                         [](const testing::TestParamInfo<ExitRow>& i) { return std::string(i.param.name); });

namespace {

struct ClockRow {
    const char* name;
    float animatorSpeed;
    float timeScale;
    Animator::UpdateMode mode;
    float stateSpeed;
    float speedParameter;  // the state's rate multiplier parameter
    float normalizedTime;  // after 30 frames of a 1 s loop
};

// The expected value is 0.5 s times all four rates; the last row gives 0.5 * 2.5 * 0.5 * 2 * 0.5 =
// 0.625. Unscaled time leaves the time scale out of the product. The looping clock is not wrapped
// to 0..1, so a rate of 3 reads 1.5.
const ClockRow kClockRows[] = {
    {"Plain", 1, 1, Animator::UpdateMode::Normal, 1, 1, 0.5f},
    {"PlaybackSpeedDoubles", 2, 1, Animator::UpdateMode::Normal, 1, 1, 1.0f},
    {"SlowMotion", 1, 0.5f, Animator::UpdateMode::Normal, 1, 1, 0.25f},
    {"PausedGameStopsTheFigure", 1, 0, Animator::UpdateMode::Normal, 1, 1, 0.0f},
    {"UnscaledRunsWhilePaused", 1, 0, Animator::UpdateMode::UnscaledTime, 1, 1, 0.5f},
    {"StateSpeed", 1, 1, Animator::UpdateMode::Normal, 0.5f, 1, 0.25f},
    {"SpeedParameter", 1, 1, Animator::UpdateMode::Normal, 1, 3, 1.5f},
    {"AllTogether", 2.5f, 0.5f, Animator::UpdateMode::Normal, 2, 0.5f, 0.625f},
};

class AnimClockTable : public testing::TestWithParam<ClockRow> {};

}  // namespace

TEST_P(AnimClockTable, NormalizedTimeAfterHalfASecond) {
    const ClockRow& row = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Rate_f", 1.0f);
    // The clip lasts 1 s, so normalized time and played seconds are the same number.
    c->addState("Walk", walkClip(1.0f)).speed(row.stateSpeed).speedParameter("Rate_f");

    Engine engine;
    Time::setTimeScale(row.timeScale);
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(c);
    a.speed = row.animatorSpeed;
    a.updateMode = row.mode;
    // Replaces the default of 1 and must follow setController, which would load that default
    // again.
    a.setFloat("Rate_f", row.speedParameter);
    engine.runFrames(30);
    EXPECT_NEAR(a.currentState().normalizedTime, row.normalizedTime, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimClockTable, testing::ValuesIn(kClockRows),
                         [](const testing::TestParamInfo<ClockRow>& i) { return std::string(i.param.name); });

// Takes one animator through play and crossFade requests, including requests made during a fade
// and for a state that does not exist. Each step starts from the state the previous one left, so
// their order matters.
TEST(AnimPlay, PlayAndCrossFadeFromCode) {
    testing_support::LogCapture log;
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(locomotion());
    engine.runFrames(3);

    a.setFloat("Speed_f", 0.8f);  // so that the run has no reason to leave
    EXPECT_TRUE(a.play("Run", -1, 0.5f));
    EXPECT_EQ(a.currentState().name, "Idle") << "play takes effect when the animator evaluates";
    engine.runFrames(1);
    EXPECT_EQ(a.currentState().name, "Run");
    EXPECT_FALSE(a.isInTransition());
    // The requested start of 0.5 already has one frame of the 0.8 s clip added, whereas a state
    // entered by a condition starts counting a frame later.
    EXPECT_NEAR(a.currentState().normalizedTime, 0.5f + 1 / 60.0f / 0.8f, 1e-4f);

    // A fade asked for from code counts its first frame at once.
    EXPECT_TRUE(a.crossFade("Jump", 0.5f));
    engine.runFrames(1);
    EXPECT_EQ(a.currentState().name, "Run");
    EXPECT_EQ(a.nextState().name, "Jump");
    // One frame of a 0.5 s fade: (1/60) / 0.5 = 1/30.
    EXPECT_NEAR(a.transitionProgress(), 1 / 30.0f, 1e-4f);
    a.setFloat("Speed_f", 0.0f);  // nothing is checked against it during the fade

    // A cross-fade inside a fade carries on from where the figure is.
    engine.runFrames(14);
    EXPECT_TRUE(a.crossFade("Idle", 0.2f));
    engine.runFrames(1);
    // The interrupted fade's destination becomes the new source, although that fade was only half
    // done.
    EXPECT_EQ(a.currentState().name, "Jump");
    EXPECT_EQ(a.nextState().name, "Idle");
    // The 0.2 s fade needs 12 frames and has had one, so these 12 finish it.
    engine.runFrames(12);
    EXPECT_EQ(a.currentState().name, "Idle");
    EXPECT_FALSE(a.isInTransition());

    // play inside a fade ends it at once.
    a.crossFade("Walk", 1.0f);
    // Only 5 of the fade's 60 frames pass, so play meets a fade that is still running.
    engine.runFrames(5);
    a.play("Death");
    engine.runFrames(1);
    EXPECT_EQ(a.currentState().name, "Death");
    EXPECT_FALSE(a.isInTransition());

    // Unknown states are refused with false and a log line, and the current state is left alone.
    EXPECT_FALSE(a.play("Dance"));
    EXPECT_FALSE(a.crossFade("Dance", 0.2f, 0));
    EXPECT_TRUE(log.contains("unknown state 'Dance'"));
    engine.runFrames(1);
    EXPECT_EQ(a.currentState().name, "Death");
}

// Covers declaring, reading and writing parameters, by name and by id, and what happens to wrong
// names and wrong types.
TEST(AnimParameters, NamesIdsDefaultsAndMistakes) {
    testing_support::LogCapture log;
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f", 0.25f);
    c->addInt("WeaponType_int", 2);
    c->addBool("Death_b", true);
    c->addTrigger("Shoot_t");
    c->addFloat("Speed_f");  // declared twice: the first stays
    c->addState("Idle", nullptr);
    EXPECT_TRUE(log.contains("'Speed_f' is already declared"));
    // The repeated Speed_f adds no fifth entry, and its default does not replace the 0.25, as the
    // first read below shows.
    EXPECT_EQ(c->parameters().size(), 4u);

    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setFloat("Speed_f", 1.0f);  // before any controller: logged, ignored
    a.setController(c);
    EXPECT_EQ(a.getFloat("Speed_f"), 0.25f);
    EXPECT_EQ(a.getInteger("WeaponType_int"), 2);
    EXPECT_TRUE(a.getBool("Death_b"));
    EXPECT_FALSE(a.getTrigger("Shoot_t"));

    // The id can be computed at compile time, and a value written through it is read back through
    // the name.
    constexpr AnimatorId speedId = animatorId("Speed_f");
    a.setFloat(speedId, 0.75f);
    EXPECT_EQ(a.getFloat("Speed_f"), 0.75f);
    a.setInteger(animatorId("WeaponType_int"), 9);
    EXPECT_EQ(a.getInteger("WeaponType_int"), 9);
    a.setBool(animatorId("Death_b"), false);
    EXPECT_FALSE(a.getBool(animatorId("Death_b")));
    a.setTrigger(animatorId("Shoot_t"));
    EXPECT_TRUE(a.getTrigger("Shoot_t"));

    // Mistakes are logged once per name and change nothing.
    size_t before = log.lines().size();
    a.setFloat("Sped_f", 1.0f);
    a.setFloat("Sped_f", 2.0f);
    a.setInteger("Speed_f", 3);
    a.setBool("WeaponType_int", true);
    // Four wrong calls give three lines: the misspelt name is reported once for its two calls, and
    // each of the two type mismatches once.
    EXPECT_EQ(log.lines().size(), before + 3);
    EXPECT_TRUE(log.contains("unknown parameter 'Sped_f'"));
    EXPECT_TRUE(log.contains("'Speed_f', which is a float parameter"));
    EXPECT_EQ(a.getFloat("Speed_f"), 0.75f);
    EXPECT_EQ(a.getInteger("WeaponType_int"), 9);
    // Reading an unknown parameter gives 0.
    EXPECT_EQ(a.getFloat("Sped_f"), 0.0f);
    EXPECT_TRUE(a.hasParameter("Speed_f"));
    EXPECT_FALSE(a.hasParameter("Sped_f"));

    // A new controller starts from its defaults.
    a.setController(c);
    EXPECT_EQ(a.getFloat("Speed_f"), 0.25f);
}

// Exact comparisons are intended while the animator is disabled, since neither the clock nor the
// joint may move at all. Once enabled, it goes on from the held time by a single frame and does
// not catch up on the 30 it missed.
TEST(AnimParameters, DisabledAnimatorHoldsItsStateAndPose) {
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(locomotion());
    a.setFloat("Speed_f", 0.3f);
    engine.runFrames(30);
    float t = a.currentState().normalizedTime;
    Quat leg = fig.joint(kLeftLeg).localRotation();
    a.setEnabled(false);
    engine.runFrames(30);
    EXPECT_EQ(a.currentState().normalizedTime, t);
    EXPECT_EQ(fig.joint(kLeftLeg).localRotation(), leg);
    a.setEnabled(true);
    engine.runFrames(1);
    EXPECT_NEAR(a.currentState().normalizedTime, t + 1 / 60.0f, 1e-5f);
}
