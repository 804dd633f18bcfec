// The virtual pad: a controller attached to SDL's joystick layer, read back
// through the real SDL backend and the input system, exactly as the game
// reads a pad plugged in. No window or device is needed: SDL's own event
// queue carries it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_event.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/input/sdl_virtual_pad.h"

namespace {

using vk::InputEvent;
using vk::PadAxis;
using Type = InputEvent::Type;

vk::InputScript script(const std::string& text) {
    std::string error;
    auto s = vk::InputScript::fromText(text, &error);
    EXPECT_TRUE(s) << error;
    return s.value_or(vk::InputScript{});
}

TEST(VirtualPadScript, OnlyPadZerosLinesArePlayableAndTheFirstOtherOneIsNamedByLine) {
    struct Row {
        const char* body;  // after the header line
        std::string problem;
    } rows[] = {
        {"0 padaxis 0 leftx -0.5\n0 pad 0 connect Pad\n2 keydown joystick button 0\n3 keyup joystick 1 button 19\n"
         "4 pad 0 disconnect\n",
         ""},
        {"# a comment\n\n0 padaxis 0 lefttrigger 1\n1 keydown w\n", "line 5: a virtual pad presses only pad buttons"},
        {"0 padaxis 0 leftx 1\n0 padaxis 1 leftx 1\n", "line 3: a virtual pad plays pad 0 only, not pad 1"},
        {"0 keydown joystick 2 button 0\n", "line 2: a virtual pad plays pad 0 only"},
        {"0 mouse 10 10\n", "line 2: a virtual pad plays only pad lines"},
        {"0 hold Horizontal 1\n", "line 2: a virtual pad plays only pad lines"},
        {"frames 9\n3 touchdown 0 1 1\n", "line 3: a virtual pad plays only pad lines"},
        {"3 keydown mouse 0\n", "line 2: a virtual pad presses only pad buttons"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        std::string problem = vk::SdlVirtualPad::scriptProblem(script(std::string("vantorak-input 1\n") + row.body));
        if (row.problem.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.rfind(row.problem, 0), 0u) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

TEST(VirtualPadScript, TheNameComesFromAConnectLineOnTheFirstFrame) {
    EXPECT_EQ(vk::SdlVirtualPad::nameIn(script("vantorak-input 1\n0 pad 0 connect Arena\\040Pad\n")), "Arena Pad");
    EXPECT_EQ(vk::SdlVirtualPad::nameIn(script("vantorak-input 1\n5 pad 0 connect Late\n")),
              vk::SdlVirtualPad::kDefaultName);
    EXPECT_EQ(vk::SdlVirtualPad::nameIn(script("vantorak-input 1\n0 padaxis 0 leftx 1\n")),
              vk::SdlVirtualPad::kDefaultName);
}

// The SDL backend taking SDL's events itself, and the pad, plugged in.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_unique<vk::SdlInputBackend>(vk::SdlInputBackend::EventFeed::Own);
        pad = std::make_unique<vk::SdlVirtualPad>();
        std::string why;
        ASSERT_TRUE(pad->plugIn("Test Pad", &why)) << why;
    }
    void TearDown() override {
        pad.reset();
        backend.reset();
    }
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        backend->poll(out);
        return out;
    }

    std::unique_ptr<vk::SdlInputBackend> backend;
    std::unique_ptr<vk::SdlVirtualPad> pad;
};

TEST_F(VirtualPad, ArrivesAsAControllerWithItsNameAndUnplugsAsOne) {
    std::vector<InputEvent> events = poll();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().type, Type::PadConnected);
    EXPECT_EQ(events.front().id, 0);
    EXPECT_EQ(events.front().text, "Test Pad");
    EXPECT_TRUE(poll().empty()) << "a pad at rest says nothing more";

    pad->unplug();
    events = poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::PadDisconnected);
    EXPECT_EQ(events[0].id, 0);
    pad->setAxis(PadAxis::LeftX, 1.0f);
    EXPECT_TRUE(poll().empty()) << "an unplugged pad moves nothing";
}

TEST_F(VirtualPad, AxesReadBackWithTheGamesSignsAndRanges) {
    poll();
    struct Row {
        PadAxis axis;
        float value;
        float read;  // what the backend reports (out of range values are clamped)
    } rows[] = {
        {PadAxis::LeftX, 0.8f, 0.8f},       {PadAxis::LeftX, -1.0f, -1.0f},   {PadAxis::LeftY, 1.0f, 1.0f},
        {PadAxis::LeftY, -0.25f, -0.25f},   {PadAxis::RightX, 0.5f, 0.5f},    {PadAxis::RightY, 0.9f, 0.9f},
        {PadAxis::RightY, -3.0f, -1.0f},    {PadAxis::TriggerLeft, 1.0f, 1.0f}, {PadAxis::TriggerRight, 0.5f, 0.5f},
        {PadAxis::TriggerRight, 2.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "axis " << static_cast<int>(row.axis) << " at " << row.value);
        pad->setAxis(row.axis, row.value);
        std::vector<InputEvent> events = poll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, Type::PadAxisMoved);
        EXPECT_EQ(events[0].axis, row.axis);
        EXPECT_NEAR(events[0].value, row.read, 1e-4f);
        pad->setAxis(row.axis, 0.0f);
        poll();
    }
}

TEST_F(VirtualPad, EveryButtonPressesTheGamesButtonOfTheSameNumber) {
    poll();
    for (int b = 0; b < vk::kJoystickButtons; ++b) {
        SCOPED_TRACE(b);
        pad->setButton(b, true);
        std::vector<InputEvent> events = poll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, Type::KeyDown);
        EXPECT_EQ(events[0].key, vk::padButton(0, b));
        pad->setButton(b, false);
        // SDL holds back the release of a quick tap on the guide button for
        // a quarter second, so that a game polling state still sees it.
        events = poll();
        for (int wait = 0; events.empty() && wait < 200; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            events = poll();
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, Type::KeyUp);
        EXPECT_EQ(events[0].key, vk::padButton(0, b));
    }
}

// The whole path a game frame takes: the pad plays a script at the input
// point, the input system samples SDL, the game reads named axes and keys.
TEST(VirtualPadPlay, AScriptMovesTheGamesAxesAndButtonsAFrameLater) {
    vk::Engine engine;
    vk::InputSystem input(std::make_unique<vk::SdlInputBackend>(vk::SdlInputBackend::EventFeed::Own));
    input.attach(engine);
    vk::SdlVirtualPad pad;
    ASSERT_TRUE(pad.plugIn());
    vk::InputScript s = script(
        "vantorak-input 1\nframes 8\n"
        "1 padaxis 0 leftx 0.8\n1 padaxis 0 lefty -1\n"
        "2 keydown joystick button 0\n2 padaxis 0 rightx 1\n"
        "4 keyup joystick 1 button 0\n"
        "5 pad 0 disconnect\n"
        "6 pad 0 connect Again\n");
    s.endQuietly();
    pad.play(s);
    pad.playAlong(engine);

    struct Expect {
        bool connected;
        float horizontal, vertical, aimX;
        bool fire, fireDown;
    } frames[] = {
        {true, 0, 0, 0, false, false},        // 0: plugged in before the first frame
        {true, 0, 0, 0, false, false},        // 1
        {true, 0.8f, -1, 0, false, false},    // 2: frame 1's sticks
        {true, 0.8f, -1, 1, true, true},      // 3: frame 2's button and aim
        {true, 0.8f, -1, 1, true, false},     // 4: still held
        {true, 0.8f, -1, 1, false, false},    // 5: let go on frame 4
        {false, 0, 0, 0, false, false},       // 6: unplugged on frame 5
        {true, 0, 0, 0, false, false},        // 7: back, at rest
        {true, 0, 0, 0, false, false},        // 8
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        engine.frame(1.0 / 60.0);
        const Expect& e = frames[f];
        EXPECT_EQ(input.padConnected(0), e.connected);
        EXPECT_NEAR(input.getAxis("Horizontal"), e.horizontal, 1e-3f);
        EXPECT_NEAR(input.getAxis("Vertical"), e.vertical, 1e-3f);
        EXPECT_NEAR(input.getAxis("Horizontal2"), e.aimX, 1e-3f);
        EXPECT_EQ(input.getKey(vk::joystickButton(0)), e.fire);
        EXPECT_EQ(input.getButtonDown("Fire1"), e.fireDown);
    }
    EXPECT_FALSE(pad.playing());
    std::vector<std::string> names = input.getJoystickNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Again");
    input.detach();
}

}  // namespace
