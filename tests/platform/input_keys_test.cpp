/*
 * Checks how keys, pad buttons, named buttons and the current input system behave from frame to
 * frame. Most tests make changes on the script, run a frame so that the input system samples them,
 * and then read the result. Down and up are edges that last for the one frame that sampled them,
 * while held spans the frames between. The later tests cover the static Input calls, which read
 * whichever system is current and give empty answers when there is none.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/input/desktop_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/input/scripted_input.h"
#include "support/test_support.h"

namespace {

using namespace vk;

class InputKeys : public ScriptedInputTest {};

// What a component sees of one key in its update, frame by frame.
class KeyWatcher final : public Component {
public:
    KeyCode key = KeyCode::Space;
    std::string seen;
    void update() override {
        // Each update adds four characters, one place each for down, held and up and then a space,
        // so a press reads as "DH. " and a release as "..U ".
        seen += Input::getKeyDown(key) ? 'D' : '.';
        seen += Input::getKey(key) ? 'H' : '.';
        seen += Input::getKeyUp(key) ? 'U' : '.';
        seen += ' ';
    }
};

TEST_F(InputKeys, DownAndUpLastExactlyOneFrameAsSeenByUpdate) {
    auto* watcher = engine.scene().createObject("Watcher").addComponent<KeyWatcher>();
    frame();
    script->pressKey(KeyCode::Space);
    frame();
    frame();
    frame();
    script->releaseKey(KeyCode::Space);
    frame();
    frame();
    // One group for each frame() above: idle, the press, two frames held, the release, idle. Held
    // is already false in the frame that shows the release.
    EXPECT_EQ(watcher->seen, "... DH. .H. .H. ..U ... ");
}

TEST_F(InputKeys, TapWithinOneFrameIsDownAndUpButNeverHeld) {
    // Both edges land in one sample. Comparing only the held state before and after the frame
    // would miss the tap, as the key is up both times.
    script->tapKey(KeyCode::Z);
    frame();
    EXPECT_TRUE(input->getKeyDown(KeyCode::Z));
    EXPECT_TRUE(input->getKeyUp(KeyCode::Z));
    EXPECT_FALSE(input->getKey(KeyCode::Z));
    frame();
    EXPECT_FALSE(input->getKeyDown(KeyCode::Z));
    EXPECT_FALSE(input->getKeyUp(KeyCode::Z));
}

TEST_F(InputKeys, RepeatedKeyDownWhileHeldIsNotANewPress) {
    script->pressKey(KeyCode::X);
    frame();
    // A press is a change from up to held. This one finds X already held, so it must leave the
    // state alone.
    script->pressKey(KeyCode::X);
    frame();
    EXPECT_TRUE(input->getKey(KeyCode::X));
    EXPECT_FALSE(input->getKeyDown(KeyCode::X));
}

TEST_F(InputKeys, KeysByNameMatchKeysByCode) {
    script->pressKey(KeyCode::LeftControl);
    script->pressKey(KeyCode::C);
    frame();
    EXPECT_TRUE(input->getKey("left ctrl"));
    EXPECT_TRUE(input->getKeyDown("c"));
    EXPECT_FALSE(input->getKey("left alt"));
    EXPECT_TRUE(Input::getKey("Left Ctrl")) << "names ignore case";
}

TEST(InputKeyNames, NamesParse) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    // Joystick numbers in names count from 1 and pad slots from 0, so "joystick 1 button 0" is
    // padButton(0, 0) and "joystick 4 button 19" is padButton(3, 19). Buttons run from 0 to 19.
    // Case and outer spaces are ignored, but anything left over, as in "1x", makes the whole name
    // None.
    const Case cases[] = {
        {"a", KeyCode::A},
        {"Z", KeyCode::Z},
        {"1", KeyCode::Alpha1},
        {" left ctrl ", KeyCode::LeftControl},
        {"left alt", KeyCode::LeftAlt},
        {"space", KeyCode::Space},
        {"up", KeyCode::UpArrow},
        {"[4]", KeyCode::Keypad4},
        {"mouse 0", KeyCode::Mouse0},
        {"joystick button 0", joystickButton(0)},
        {"joystick button 6", joystickButton(6)},
        {"joystick button 19", joystickButton(19)},
        {"joystick 1 button 0", padButton(0, 0)},
        {"joystick 4 button 19", padButton(3, 19)},
        // Not keys.
        {"", KeyCode::None},
        {"ctrl", KeyCode::None},
        {"mouse 7", KeyCode::None},
        {"joystick button 20", KeyCode::None},
        {"joystick button -1", KeyCode::None},
        {"joystick button 1x", KeyCode::None},
        {"joystick button", KeyCode::None},
        {"joystick 0 button 1", KeyCode::None},
        {"joystick 5 button 1", KeyCode::None},
        {"joystick 1 button", KeyCode::None},
        {"joystick 1 knob 2", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeFromName(c.name), c.code) << "'" << c.name << "'";
}

TEST(InputKeyNames, EveryCodeRoundTripsThroughItsName) {
    // Covers each code below kKeyCodeCount except 0. A new code with no name, or with a name
    // another code already has, fails here because the name parses to something else.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto code = static_cast<KeyCode>(i);
        std::string name = keyCodeName(code);
        EXPECT_EQ(keyCodeFromName(name), code) << i << " '" << name << "'";
    }
}

TEST_F(InputKeys, JoystickButtonNamesFollowThePads) {
    script->connectPad(0, "Xbox Wireless Controller");
    script->connectPad(1, "Pro Controller");
    frame();
    EXPECT_EQ(input->getJoystickNames(), (std::vector<std::string>{"Xbox Wireless Controller", "Pro Controller"}));

    // Slot 1 is joystick 2 by name. Its press shows under that name and also under the name
    // without a joystick number, which stands for button 6 on any pad.
    script->pressKey(padButton(1, 6));
    frame();
    EXPECT_TRUE(input->getKey("joystick button 6"));
    EXPECT_TRUE(input->getKeyDown("joystick button 6"));
    EXPECT_TRUE(input->getKey("joystick 2 button 6"));
    EXPECT_FALSE(input->getKey("joystick 1 button 6"));

    // The first pad joins in: "any pad" stays held without a second press.
    script->pressKey(padButton(0, 6));
    frame();
    EXPECT_TRUE(input->getKeyDown("joystick 1 button 6"));
    EXPECT_FALSE(input->getKeyDown("joystick button 6"));

    // One lets go: still held by the other.
    script->releaseKey(padButton(1, 6));
    frame();
    EXPECT_TRUE(input->getKey("joystick button 6"));
    EXPECT_FALSE(input->getKeyUp("joystick button 6"));

    // Unplugging the pad that holds it releases it, once.
    script->disconnectPad(0);
    frame();
    EXPECT_TRUE(input->getKeyUp("joystick button 6"));
    EXPECT_TRUE(input->getKeyUp("joystick 1 button 6"));
    EXPECT_FALSE(input->getKey("joystick button 6"));
    // The list holds connected pads only and leaves no gap for slot 0, so a position in it is not
    // a slot number.
    EXPECT_EQ(input->getJoystickNames(), (std::vector<std::string>{"Pro Controller"}));
    frame();
    EXPECT_FALSE(input->getKeyUp("joystick button 6"));
}

TEST_F(InputKeys, ButtonsOfAPadThatIsNotConnectedAreIgnored) {
    // Slot 2 has no pad, so the press must be dropped for the any-pad name too, not just for
    // joystick 3.
    script->pressKey(padButton(2, 0));
    frame();
    EXPECT_FALSE(input->getKey("joystick 3 button 0"));
    EXPECT_FALSE(input->getKey("joystick button 0"));
    // The any-pad name itself can be pressed directly (tests, tools).
    script->pressKey(joystickButton(0));
    frame();
    EXPECT_TRUE(input->getKeyDown("joystick button 0"));
}

TEST_F(InputKeys, NamedButtonsReadTheirKeys) {
    struct Case {
        const char* button;
        KeyCode key;
    };
    const Case cases[] = {
        {"Fire1", mouseButton(0)}, {"Fire1", joystickButton(0)}, {"Fire2", mouseButton(1)},
        {"Jump", KeyCode::Space},  {"Submit", KeyCode::Return},  {"Submit", KeyCode::KeypadEnter},
        {"Cancel", KeyCode::Escape},
    };
    for (const Case& c : cases) {
        script->pressKey(c.key);
        frame();
        EXPECT_TRUE(input->getButtonDown(c.button)) << c.button << " " << keyCodeName(c.key);
        EXPECT_TRUE(input->getButton(c.button)) << c.button;
        frame();
        EXPECT_FALSE(input->getButtonDown(c.button)) << c.button;
        // The release has to be sampled before the next case. Fire1 and Submit each appear with
        // two keys, and if the first were still held, the second would give no new press.
        script->releaseKey(c.key);
        frame();
        EXPECT_TRUE(input->getButtonUp(c.button)) << c.button;
        EXPECT_FALSE(input->getButton(c.button)) << c.button;
    }
}

TEST_F(InputKeys, UnknownNamesReadFalseAndAreLoggedOnce) {
    // Has to exist before the first read, because a name is logged only once and the line would be
    // missed.
    testing_support::LogCapture log;
    frame();
    EXPECT_FALSE(input->getButton("Teleport"));
    EXPECT_FALSE(input->getButtonDown("Teleport"));
    EXPECT_FALSE(input->getKey("hyper"));
    EXPECT_FALSE(input->getKey("hyper"));
    int buttonLines = 0, keyLines = 0;
    for (const std::string& l : log.lines()) {
        buttonLines += l.find("'Teleport'") != std::string::npos;
        keyLines += l.find("'hyper'") != std::string::npos;
    }
    // getButton and getButtonDown both asked for Teleport, so the one line shows that the limit
    // goes by name and not by call.
    EXPECT_EQ(buttonLines, 1);
    EXPECT_EQ(keyLines, 1);
}

TEST(InputFacade, ReadsNothingWithoutAnInputSystem) {
    // Holds only if earlier tests have let go of their systems. Otherwise the static calls would
    // read from one of those.
    ASSERT_EQ(InputSystem::current(), nullptr);
    EXPECT_FALSE(Input::getKey(KeyCode::A));
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::getJoystickNames().empty());
}

TEST(InputFacade, TheCurrentEnginesSystemIsCurrentUntilItGoes) {
    Engine outer;
    InputSystem first(std::make_unique<ScriptedInput>());
    EXPECT_EQ(InputSystem::current(), nullptr) << "not attached to an engine yet";
    first.attach(outer);
    EXPECT_EQ(InputSystem::current(), &first);
    {
        // A new engine becomes the current one, so first stays attached to outer but is out of
        // sight until this scope ends.
        Engine inner;
        EXPECT_EQ(InputSystem::current(), nullptr) << "the inner engine has no input of its own";
        // Declared after inner and so destroyed before it: the system goes while its engine still
        // exists.
        InputSystem second(std::make_unique<ScriptedInput>());
        second.attach(inner);
        EXPECT_EQ(InputSystem::current(), &second);
    }
    EXPECT_EQ(InputSystem::current(), &first);
    first.detach();
    EXPECT_EQ(InputSystem::current(), nullptr);
}

TEST(InputStart, AHeadlessEngineGetsAScriptedBackendSampledEachFrame) {
    Engine engine;
    auto input = startInput(engine);
    ASSERT_EQ(InputSystem::current(), input.get());
    // startInput chooses the backend itself, so the test has to ask which one it got. The cast
    // gives null for any other kind.
    auto* script = dynamic_cast<ScriptedInput*>(&input->backend());
    ASSERT_NE(script, nullptr);
    script->pressKey(KeyCode::Escape);
    engine.runFrames(1);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
}

TEST_F(InputKeys, DetachingStopsSampling) {
    frame();
    input->detach();
    script->pressKey(KeyCode::A);
    frame();
    EXPECT_FALSE(input->getKey(KeyCode::A));
    // Only the frame before detach() was sampled. The engine ran a second one without reaching the
    // input system.
    EXPECT_EQ(input->frames(), 1);
}

}  // namespace
