/*
 * Checks how keys, gamepad sticks, mouse motion and held values become named axes. The script
 * queues device changes, a frame takes them in, and each axis is then read smoothed and raw. Keys
 * glide towards their target over frames, while sticks, mouse and held values arrive without a
 * glide. Where several sources feed one name, the one furthest from zero is reported.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "support/test_support.h"

namespace {

using namespace vk;

constexpr float kEps = 1e-5f;

class InputAxes : public ScriptedInputTest {
protected:
    float axis(const char* name) const { return input->getAxis(name); }
    float raw(const char* name) const { return input->getAxisRaw(name); }
};

// Keys glide at 3 units a second (0.05 a frame at 60 fps); the raw axis jumps.
TEST_F(InputAxes, KeyAxisSmoothsWhileRawJumps) {
    script->pressKey(KeyCode::D);
    struct Step {
        // Counts frames since the step before, not since the start: 1, 9, 10 and 5 check frames 1,
        // 10, 20 and 25. At 0.05 a frame, frame 10 reads 0.5, frame 20 reaches 1.0, and frame 25
        // shows that it stays there.
        int framesBefore;
        float smoothed;
    };
    const Step rising[] = {{1, 0.05f}, {9, 0.5f}, {10, 1.0f}, {5, 1.0f}};
    for (const Step& s : rising) {
        frames(s.framesBefore);
        EXPECT_NEAR(axis("Horizontal"), s.smoothed, kEps) << "frame " << input->frames();
        EXPECT_EQ(raw("Horizontal"), 1.0f);
    }
    script->releaseKey(KeyCode::D);
    // Letting go falls at the same rate: 0.95 after one frame, 0.5 after ten, 0 after twenty.
    const Step falling[] = {{1, 0.95f}, {9, 0.5f}, {10, 0.0f}};
    for (const Step& s : falling) {
        frames(s.framesBefore);
        EXPECT_NEAR(axis("Horizontal"), s.smoothed, kEps) << "frame " << input->frames();
        EXPECT_EQ(raw("Horizontal"), 0.0f);
    }
}

TEST_F(InputAxes, ReversingSnapsThroughZero) {
    script->pressKey(KeyCode::D);
    // More than the 20 frames a full glide takes, so the axis is exactly 1 before the reversal.
    frames(30);
    ASSERT_EQ(axis("Horizontal"), 1.0f);
    script->releaseKey(KeyCode::D);
    // Both key changes fall in one frame. The opposite key drops the old value to 0 first, and the
    // frame's 0.05 is then taken from there.
    script->pressKey(KeyCode::A);
    frame();
    EXPECT_NEAR(axis("Horizontal"), -0.05f, kEps) << "a glide would still read 0.9";
    EXPECT_EQ(raw("Horizontal"), -1.0f);
}

TEST_F(InputAxes, SmoothingRunsOnRealTimeWhilePaused) {
    // Scaled time stands still from here, so a glide measured by it would stay at 0.
    Time::setTimeScale(0.0f);
    script->pressKey(KeyCode::W);
    frame();
    EXPECT_NEAR(axis("Vertical"), 0.05f, kEps);
    Time::setTimeScale(1.0f);
}

TEST_F(InputAxes, WasdAndArrowsMove) {
    struct Case {
        KeyCode key;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {KeyCode::A, -1, 0},          {KeyCode::D, 1, 0},          {KeyCode::W, 0, 1},
        {KeyCode::S, 0, -1},          {KeyCode::LeftArrow, -1, 0}, {KeyCode::RightArrow, 1, 0},
        {KeyCode::UpArrow, 0, 1},     {KeyCode::DownArrow, 0, -1}, {joystickButton(13), -1, 0},
        {joystickButton(14), 1, 0},   {joystickButton(11), 0, 1},  {joystickButton(12), 0, -1},
        {KeyCode::Q, 0, 0},
    };
    for (const Case& c : cases) {
        script->pressKey(c.key);
        frame();
        EXPECT_EQ(raw("Horizontal"), c.horizontal) << keyCodeName(c.key);
        EXPECT_EQ(raw("Vertical"), c.vertical) << keyCodeName(c.key);
        script->releaseKey(c.key);
        // Lets the smoothed axes glide back to rest before the next key.
        frames(30);
    }
}

// The two keys belong to different sets, letters and arrows, yet -1 and 1 still add up to 0.
TEST_F(InputAxes, OppositeKeysCancel) {
    script->pressKey(KeyCode::A);
    script->pressKey(KeyCode::RightArrow);
    frame();
    EXPECT_EQ(raw("Horizontal"), 0.0f);
}

// The dead zone ends at 0.15, which itself counts: 0.1 reads 0, and 0.15 reads 0.15 without being
// stretched. Values past 1 are cut to 1, and NaN reads 0 so that it cannot spread into movement.
TEST_F(InputAxes, SticksReadUnsmoothedPastTheirDeadZone) {
    script->connectPad(0, "Xbox Wireless Controller");
    struct Case {
        PadAxis axis;
        const char* name;
        float value, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {PadAxis::LeftX, "Horizontal", 0.8f, 0.8f},   {PadAxis::LeftX, "Horizontal", -0.9f, -0.9f},
        {PadAxis::LeftX, "Horizontal", 0.1f, 0.0f},   {PadAxis::LeftX, "Horizontal", 0.15f, 0.15f},
        {PadAxis::LeftX, "Horizontal", 3.0f, 1.0f},   {PadAxis::LeftX, "Horizontal", nan, 0.0f},
        {PadAxis::LeftY, "Vertical", 0.6f, 0.6f},     {PadAxis::RightX, "Horizontal2", -0.5f, -0.5f},
        {PadAxis::RightY, "Vertical2", 0.7f, 0.7f},   {PadAxis::RightX, "Mouse X2", 0.4f, 0.4f},
        {PadAxis::RightY, "Mouse Y2", -0.4f, -0.4f},
    };
    for (const Case& c : cases) {
        script->setPadAxis(0, c.axis, c.value);
        frame();
        EXPECT_NEAR(axis(c.name), c.expected, kEps) << c.name << " at " << c.value;
        EXPECT_NEAR(raw(c.name), c.expected, kEps) << c.name << " at " << c.value;
        // Lets go of the stick, so that it does not add to a later case with another axis.
        script->setPadAxis(0, c.axis, 0.0f);
    }
}

// Size is compared without the sign and separately for each reading. Raw, the key's 1 beats the
// stick's 0.5; smoothed, the key has reached 0.05 and the stick's -0.5 wins.
TEST_F(InputAxes, TheLargestSourceOfANameWins) {
    script->connectPad(0, "pad");
    script->setPadAxis(0, PadAxis::LeftX, -0.5f);
    script->pressKey(KeyCode::D);
    frame();
    EXPECT_EQ(raw("Horizontal"), 1.0f);
    EXPECT_NEAR(axis("Horizontal"), -0.5f, kEps) << "keys have only glided to 0.05";
}

TEST_F(InputAxes, UnpluggingAPadZeroesItsSticks) {
    script->connectPad(1, "pad");
    script->setPadAxis(1, PadAxis::LeftY, 0.9f);
    frame();
    ASSERT_NEAR(raw("Vertical"), 0.9f, kEps);
    // The script sends no centred stick before the pad goes, so the last 0.9 would stay if
    // unplugging did not clear it.
    script->disconnectPad(1);
    frame();
    EXPECT_EQ(raw("Vertical"), 0.0f);
    script->setPadAxis(1, PadAxis::LeftY, 0.9f);
    frame();
    EXPECT_EQ(raw("Vertical"), 0.0f) << "axis events of an absent pad are dropped";
}

TEST_F(InputAxes, MouseAxesAreThisFramesMotion) {
    script->moveMouse({500, 500});
    frame();
    EXPECT_EQ(axis("Mouse X"), 0.0f) << "the first sight of the cursor is no motion";
    script->moveMouse({510, 495});
    frame();
    // Mouse axes read a tenth of the motion in pixels: 10 to the right gives 1.0, and 5 down gives
    // -0.5.
    EXPECT_NEAR(axis("Mouse X"), 1.0f, kEps);
    EXPECT_NEAR(axis("Mouse Y"), -0.5f, kEps);
    EXPECT_NEAR(raw("Mouse X"), 1.0f, kEps);
    // A frame without a move reads 0, so the motion is not carried over.
    frame();
    EXPECT_EQ(axis("Mouse X"), 0.0f);
    script->scroll({0, 2});
    frame();
    // The wheel axis is scaled by a tenth as well, while mouseScrollDelta gives the 2 as it came.
    EXPECT_NEAR(axis("Mouse ScrollWheel"), 0.2f, kEps);
    EXPECT_EQ(input->mouseScrollDelta(), Vec2(0, 2));
    frame();
    EXPECT_EQ(input->mouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputAxes, HeldAxesReadTheirValueUntilLetGo) {
    frame();
    EXPECT_EQ(axis("EditorJoystick1Horizontal"), 0.0f) << "no device feeds the editor axes";
    script->holdAxis("EditorJoystick1Horizontal", 0.5f);
    // A held value replaces the axis at once, with no glide even on an axis that keys feed.
    script->holdAxis("Horizontal", -0.25f);
    frame();
    EXPECT_EQ(axis("EditorJoystick1Horizontal"), 0.5f);
    EXPECT_EQ(raw("EditorJoystick1Horizontal"), 0.5f);
    EXPECT_EQ(axis("Horizontal"), -0.25f);
    script->releaseAxis("EditorJoystick1Horizontal");
    frame();
    EXPECT_EQ(axis("EditorJoystick1Horizontal"), 0.0f);
    // Releasing one axis leaves the other held.
    EXPECT_EQ(axis("Horizontal"), -0.25f);
}

TEST_F(InputAxes, EveryAxisTheGameNamesExists) {
    const char* names[] = {"Horizontal",
                           "Vertical",
                           "Horizontal2",
                           "Vertical2",
                           "Mouse X",
                           "Mouse Y",
                           "Mouse X2",
                           "Mouse Y2",
                           "EditorJoystick1Horizontal",
                           "EditorJoystick1Vertical",
                           "EditorJoystick2Horizontal",
                           "EditorJoystick2Vertical",
                           "Aim X",
                           "Aim Y"};
    for (const char* n : names) EXPECT_TRUE(input->hasAxis(n)) << n;
}

TEST_F(InputAxes, UnknownAxisReadsZeroAndIsLoggedOnce) {
    // Has to be in place before the first reading, as that is the one that logs.
    testing_support::LogCapture log;
    frame();
    EXPECT_EQ(axis("Throttle"), 0.0f);
    EXPECT_EQ(raw("Throttle"), 0.0f);
    int lines = 0;
    // Each matching line adds 1. The smoothed and the raw reading both ask for the unknown name,
    // and together they may log it once.
    for (const std::string& l : log.lines()) lines += l.find("'Throttle'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
