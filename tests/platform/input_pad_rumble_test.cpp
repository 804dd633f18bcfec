// Vibration on the desktop, the whole way down: the haptics service asks the
// input system, the SDL backend asks SDL to rumble the pad, and SDL sets the
// motors of the virtual pad, which writes them down.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/input/sdl_virtual_pad.h"
#include "platform/services/haptics.h"

namespace {

using Motors = vk::SdlVirtualPad::MotorSetting;

class PadRumble : public ::testing::Test {
protected:
    void SetUp() override {
        vk::setHaptics(nullptr);
        input.attach(engine);
        std::string why;
        ASSERT_TRUE(pad.plugIn("Rumble Pad", &why)) << why;
        engine.frame(1.0 / 60.0);
        ASSERT_TRUE(input.padConnected(0));
    }

    const Motors* last() const { return pad.motorLog().empty() ? nullptr : &pad.motorLog().back(); }

    vk::Engine engine;
    vk::InputSystem input{std::make_unique<vk::SdlInputBackend>(vk::SdlInputBackend::EventFeed::Own)};
    vk::SdlVirtualPad pad;
};

TEST_F(PadRumble, AVibrationSetsBothMotorsOfTheConnectedPad) {
    struct Row {
        int milliseconds;
        float strength;
        bool reaches;  // a new motor setting arrives
        uint16_t motors;
    } rows[] = {
        {150, 0.5f, true, 32767}, {48, 1.0f, true, 65535},  {75, 2.0f, false, 65535},  // clamped: no change
        {100, 0.25f, true, 16383}, {0, 1.0f, false, 16383}, {-20, 1.0f, false, 16383},
        {300, 0.0f, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.milliseconds << " ms at " << r.strength);
        const size_t before = pad.motorLog().size();
        vk::haptics().vibrate(r.milliseconds, r.strength);
        ASSERT_EQ(pad.motorLog().size(), before + (r.reaches ? 1u : 0u));
        ASSERT_NE(last(), nullptr);
        EXPECT_EQ(last()->lowFrequency, r.motors);
        EXPECT_EQ(last()->highFrequency, r.motors);
    }
}

TEST_F(PadRumble, SdlStopsTheMotorsWhenTheTimeIsUp) {
    vk::haptics().vibrate(20, 1.0f);
    ASSERT_NE(last(), nullptr);
    EXPECT_EQ(last()->lowFrequency, 65535);
    // SDL checks the rumble's end as it pumps events; the frames pump them.
    for (int wait = 0; wait < 300 && last()->lowFrequency != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.frame(1.0 / 60.0);
    }
    EXPECT_EQ(last()->lowFrequency, 0);
    EXPECT_EQ(last()->highFrequency, 0);
}

TEST_F(PadRumble, AnUnpluggedPadGetsNothing) {
    pad.unplug();
    engine.frame(1.0 / 60.0);
    ASSERT_FALSE(input.padConnected(0));
    vk::haptics().vibrate(150, 1.0f);
    EXPECT_TRUE(pad.motorLog().empty());
}

}  // namespace
