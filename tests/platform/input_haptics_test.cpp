/*
 * Checks when a vibrate call on the haptics service becomes a rumble request on the scripted input
 * backend. The tests connect pads on the script, run a frame so that the input system takes them
 * in, then call vibrate and read the rumbles the script wrote down. The service is shared by the
 * whole process and one test swaps it for a double, so the fixture puts the default back after
 * each test.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/services/haptics.h"

namespace {

using namespace vk;

class InputHaptics : public ScriptedInputTest {
protected:
    // Runs before the base fixture's members are destroyed, and also when a test stops early at a
    // failed ASSERT.
    ~InputHaptics() override { setHaptics(nullptr); }
};

TEST_F(InputHaptics, DesktopVibrationRumblesEveryConnectedPad) {
    script->connectPad(0, "a");
    script->connectPad(2, "c");
    frame();
    haptics().vibrate(150, 0.5f);
    ASSERT_EQ(script->rumbles.size(), 2u);
    EXPECT_EQ(script->rumbles[0].slot, 0);
    EXPECT_EQ(script->rumbles[1].slot, 2);
    EXPECT_EQ(script->rumbles[1].milliseconds, 150);
    EXPECT_EQ(script->rumbles[1].lowFrequency, 0.5f);
    EXPECT_EQ(script->rumbles[1].highFrequency, 0.5f);
}

TEST_F(InputHaptics, StrengthAndDurationAreChecked) {
    script->connectPad(0, "a");
    frame();
    struct Case {
        int ms;
        float strength;
        bool rumbles;
        float sent;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Strength is brought into 0 to 1, so 2 is sent as 1, and -1 and NaN as 0. A strength of 0 is
    // still sent, while a duration of 0 or less sends nothing.
    const Case cases[] = {
        {48, 1.0f, true, 1.0f}, {48, 2.0f, true, 1.0f}, {48, -1.0f, true, 0.0f},
        {48, nan, true, 0.0f},  {0, 1.0f, false, 0},    {-5, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        script->rumbles.clear();
        haptics().vibrate(c.ms, c.strength);
        ASSERT_EQ(script->rumbles.size(), c.rumbles ? 1u : 0u) << c.ms << " " << c.strength;
        if (c.rumbles) {
            EXPECT_EQ(script->rumbles[0].lowFrequency, c.sent) << c.strength;
        }
    }
}

TEST_F(InputHaptics, NoPadNoRumble) {
    frame();
    haptics().vibrate(300);
    EXPECT_TRUE(script->rumbles.empty());
    script->connectPad(1, "b");
    // Both changes fall between two frames, so one sample has to take in the pair and end with no
    // pad.
    script->disconnectPad(1);
    frame();
    haptics().vibrate(300);
    EXPECT_TRUE(script->rumbles.empty()) << "an unplugged pad is not rumbled";
}

TEST_F(InputHaptics, TheDoubleRecordsInsteadOfRumbling) {
    script->connectPad(0, "a");
    frame();
    auto double_ = std::make_unique<RecordingHaptics>();
    // The service takes ownership below, so rec is read only until the double is replaced.
    RecordingHaptics* rec = double_.get();
    setHaptics(std::move(double_));
    haptics().vibrate(75);
    haptics().vibrate(0);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].milliseconds, 75);
    EXPECT_EQ(rec->calls[0].strength, 1.0f);
    EXPECT_TRUE(script->rumbles.empty());
    setHaptics(nullptr);
    haptics().vibrate(75);
    EXPECT_EQ(script->rumbles.size(), 1u);
}

}  // namespace
