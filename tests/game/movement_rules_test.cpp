// The player's input decisions: where keys, pad and mouse put the sticks,
// dead zones, the run latch, fire thresholds and the first tutorial step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "characters/MovementRules.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace {

using namespace movement_rules;
using vk::KeyCode;
using vk::PadAxis;
using W = PlayerCharacter::HumanWeapons;
using A = LevelManager::ArcadeTypes;

// An engine with the scripted input backend: each case gets a fresh one, so
// no key or pad state leaks from the row before.
struct PadRig {
    // The raw pointer is taken before the backend is moved away. The input system owns the backend
    // from then on, so script is valid as long as input is.
    PadRig() {
        auto backend = std::make_unique<vk::ScriptedInput>();
        script = backend.get();
        input = std::make_unique<vk::InputSystem>(std::move(backend));
        input->attach(engine);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }

    // Members are destroyed in reverse order, so with the engine declared first the input system
    // attached to it goes away before it does.
    vk::Engine engine;
    vk::ScriptedInput* script = nullptr;
    std::unique_ptr<vk::InputSystem> input;
};

// The readings come back without dead zones or rounding: a stick at 0.8 reads 0.8. Mouse aim is
// the cursor's offset from the player on the screen, so the cursor at (500, 400) with the player
// at (400, 300) gives (1, 1), which is longer than a unit vector. The right button gives the
// direction at kMouseAimOnly strength.
TEST(PadInput, SticksComeFromKeysPadAndMouse) {
    struct Case {
        const char* what;
        std::function<void(vk::ScriptedInput&)> act;
        vk::Vec2 move, aim;
        bool alternate;
    };
    const Case cases[] = {
        {"nothing", [](vk::ScriptedInput&) {}, {0, 0}, {0, 0}, false},
        {"W held until the axis glides to the top", [](vk::ScriptedInput& s) { s.pressKey(KeyCode::W); },
         {0, 1}, {0, 0}, false},
        {"A and the up arrow", [](vk::ScriptedInput& s) {
             // Letters and arrows feed the same move axes, so A sets x to -1 while the up arrow
             // sets y to 1.
             s.pressKey(KeyCode::A);
             s.pressKey(KeyCode::UpArrow);
         },
         {-1, 1}, {0, 0}, false},
        {"left stick at 0.8", [](vk::ScriptedInput& s) {
             s.connectPad(0, "pad");
             s.setPadAxis(0, PadAxis::LeftX, 0.8f);
         },
         {0.8f, 0}, {0, 0}, false},
        {"right stick aims", [](vk::ScriptedInput& s) {
             s.connectPad(0, "pad");
             s.setPadAxis(0, PadAxis::RightX, -0.5f);
             s.setPadAxis(0, PadAxis::RightY, 0.6f);
         },
         {0, 0}, {-0.5f, 0.6f}, false},
        {"only Mouse Y2 marks the alternative axes", [](vk::ScriptedInput& s) { s.holdAxis("Mouse Y2", 0.7f); },
         {0, 0}, {0, 0.7f}, true},
        {"left mouse button aims at the cursor at full strength", [](vk::ScriptedInput& s) {
             s.moveMouse({500, 400});
             s.pressKey(KeyCode::Mouse0);
         },
         {0, 0}, {1, 1}, false},
        {"right mouse button aims at half strength", [](vk::ScriptedInput& s) {
             s.moveMouse({400, 500});
             s.pressKey(KeyCode::Mouse1);
         },
         {0, 0}, {0, kMouseAimOnly}, false},
        {"a resting mouse without a button aims nowhere", [](vk::ScriptedInput& s) { s.moveMouse({500, 300}); },
         {0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        PadRig fresh;
        c.act(*fresh.script);
        // A held key moves its axis gradually, so half a second of frames passes before the full
        // value of 1 is read.
        fresh.frames(30);
        // Without this position there would be no fixed point to measure the mouse offset from.
        vk::Input::setPlayerScreenPosition({400, 300});
        // The flag is an output of readPadSticks, and starting at false leaves it to the call to
        // raise it.
        bool alternate = false;
        Sticks s = readPadSticks(false, alternate);
        EXPECT_NEAR(s.move.x, c.move.x, 1e-6f) << c.what;
        EXPECT_NEAR(s.move.y, c.move.y, 1e-6f) << c.what;
        EXPECT_NEAR(s.aim.x, c.aim.x, 1e-6f) << c.what;
        EXPECT_NEAR(s.aim.y, c.aim.y, 1e-6f) << c.what;
        EXPECT_EQ(alternate, c.alternate) << c.what;
    }
}

// With the editor flag set, the sticks come from the EditorJoystick axes alone. D is held
// throughout, yet move.x stays 0.
TEST(PadInput, TheEditorPadReplacesTheNamedAxes) {
    PadRig rig;
    vk::ScriptedInput* script = rig.script;
    script->pressKey(KeyCode::D);
    script->holdAxis("EditorJoystick1Vertical", 0.4f);
    script->holdAxis("EditorJoystick2Horizontal", -0.9f);
    rig.frames(30);
    ASSERT_TRUE(editorPadActive());
    bool alternate = false;
    Sticks s = readPadSticks(true, alternate);
    EXPECT_EQ(s.move, vk::Vec2(0.0f, 0.4f)) << "the keyboard's D does not leak into the editor pad";
    EXPECT_EQ(s.aim, vk::Vec2(-0.9f, 0.0f));
}

// Any left stick or move key input past the pad's dead zone counts, and so does a held mouse
// button even if the mouse does not move. The right stick is left out, so aiming alone does not
// count as controller use.
TEST(PadInput, ControllerUseIsSeenOnTheWatchedAxesAndMouseButtons) {
    struct Case {
        const char* what;
        std::function<void(vk::ScriptedInput&)> act;
        bool seen;
    };
    const Case cases[] = {
        {"nothing", [](vk::ScriptedInput&) {}, false},
        {"a key", [](vk::ScriptedInput& s) { s.pressKey(KeyCode::S); }, true},
        {"a pad stick inside its own dead zone", [](vk::ScriptedInput& s) {
             s.connectPad(0, "pad");
             s.setPadAxis(0, PadAxis::LeftY, 0.1f);
         },
         false},
        {"a pad stick pushed", [](vk::ScriptedInput& s) {
             s.connectPad(0, "pad");
             s.setPadAxis(0, PadAxis::LeftY, 0.5f);
         },
         true},
        {"mouse held at rest", [](vk::ScriptedInput& s) {
             s.moveMouse({10, 10});
             s.pressKey(KeyCode::Mouse0);
         },
         true},
        {"the right stick alone is not watched", [](vk::ScriptedInput& s) {
             s.connectPad(0, "pad");
             s.setPadAxis(0, PadAxis::RightX, 0.9f);
         },
         false},
    };
    for (const Case& c : cases) {
        PadRig fresh;
        c.act(*fresh.script);
        fresh.frames(30);
        EXPECT_EQ(controllerInputSeen(false), c.seen) << c.what;
    }
    // The rigs of the loop are gone by now, so the answer comes from the argument alone.
    EXPECT_TRUE(controllerInputSeen(true)) << "an active editor pad is a controller";
}

// Z and joystick button 0 fire while auto-aim is off and trigger the extra action while it is on;
// the setting picks one of the two and never both.
TEST(PadInput, ButtonsFollowTheAutoAimSetting) {
    struct Case {
        KeyCode key;
        bool autoAim;
        // Fields not named in a row keep their default of false, so comparing all five also proves
        // that a key sets nothing besides its own.
        PadButtons expected;
    };
    const Case cases[] = {
        {KeyCode::Z, false, {.fireKey = true}},
        {KeyCode::Z, true, {.extra = true}},
        {vk::joystickButton(0), false, {.fireKey = true}},
        {vk::joystickButton(0), true, {.extra = true}},
        {KeyCode::X, false, {.secondary = true}},
        {vk::joystickButton(2), true, {.secondary = true}},
        {KeyCode::C, false, {.vehicle = true}},
        {vk::joystickButton(1), false, {.vehicle = true}},
        {vk::joystickButton(4), false, {.switchHeld = true}},
        {KeyCode::Q, false, {}},
    };
    for (const Case& c : cases) {
        PadRig fresh;
        fresh.script->pressKey(c.key);
        // One frame is enough here, since a button has no gradual rise as an axis does.
        fresh.frames(1);
        PadButtons b = readPadButtons(c.autoAim);
        std::string what = vk::keyCodeName(c.key) + (c.autoAim ? " auto-aim" : "");
        EXPECT_EQ(b.fireKey, c.expected.fireKey) << what;
        EXPECT_EQ(b.extra, c.expected.extra) << what;
        EXPECT_EQ(b.secondary, c.expected.secondary) << what;
        EXPECT_EQ(b.vehicle, c.expected.vehicle) << what;
        EXPECT_EQ(b.switchHeld, c.expected.switchHeld) << what;
    }
}

// The first three inputs are exact in binary and thus true halves: 12.5 hundredths go down to 12,
// 37.5 up to 38 and -62.5 to -62. Values off the half, such as 0.874 and 0.876, go to the nearer
// side.
TEST(MovementRules, PadReadingsRoundToHundredthsHalfToEven) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {-0.625f, -0.62f}, {0.874f, 0.87f},
                          {0.876f, 0.88f}, {1.0f, 1.0f},   {0.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(roundHundredths(c.in), c.out) << c.in;
}

// A stick is kept or zeroed as a whole, judged by its larger axis: the aim (0.1, -0.3) keeps its x
// of 0.1 because y is past the zone. That larger axis, without its sign, is also the throttle or
// aim value, so a move of (-0.7, 0.2) gives 0.7. A value on the edge counts as inside.
TEST(MovementRules, DeadZones) {
    struct Case {
        const char* what;
        Sticks in;
        float aimDeadZone;
        // The run latch switches the move dead zone off, so a move of 0.05 survives and gives a
        // throttle of 0.05. Without it such a small move would be dropped.
        bool run;
        vk::Vec2 move, aim;
        float gas, aimValue;
        bool beyond;
    };
    const Case cases[] = {
        {"a tap inside the aim zone", {{0, 0}, {0.1f, -0.125f}}, kAimDeadZone, false, {0, 0}, {0, 0}, 0, 0, false},
        {"an aim past it", {{0, 0}, {0.1f, -0.3f}}, kAimDeadZone, false, {0, 0}, {0.1f, -0.3f}, 0, 0.3f, true},
        {"easing back during a drag", {{0, 0}, {0.06f, 0}}, kAimDeadZoneDragging, false, {0, 0}, {0.06f, 0}, 0, 0.06f,
         true},
        {"a move on the zone's edge", {{0.1f, -0.05f}, {0, 0}}, kAimDeadZone, false, {0, 0}, {0, 0}, 0, 0, false},
        {"the run latch keeps a small move", {{0.05f, 0}, {0, 0}}, kAimDeadZone, true, {0.05f, 0}, {0, 0}, 0.05f, 0,
         false},
        {"the larger axis is the throttle", {{-0.7f, 0.2f}, {0, 0}}, kAimDeadZone, false, {-0.7f, 0.2f}, {0, 0}, 0.7f,
         0, false},
    };
    for (const Case& c : cases) {
        DeadZoned d = applyDeadZones(c.in, c.aimDeadZone, kMoveDeadZone, c.run);
        EXPECT_EQ(d.sticks.move, c.move) << c.what;
        EXPECT_EQ(d.sticks.aim, c.aim) << c.what;
        EXPECT_FLOAT_EQ(d.gasValue, c.gas) << c.what;
        EXPECT_FLOAT_EQ(d.aimValue, c.aimValue) << c.what;
        EXPECT_EQ(d.aimBeyondDeadZone, c.beyond) << c.what;
    }
}

// A pad needs 0.875, but the editor pad is treated like touch with 0.5. The third flag, set for
// arcade levels, brings the limit down to 0.01 whether or not the first is set.
TEST(MovementRules, RunThresholds) {
    EXPECT_FLOAT_EQ(runThreshold(true, false, false), 0.875f);
    EXPECT_FLOAT_EQ(runThreshold(true, true, false), 0.5f);
    EXPECT_FLOAT_EQ(runThreshold(false, false, false), 0.5f);
    EXPECT_FLOAT_EQ(runThreshold(false, false, true), 0.01f);
    EXPECT_FLOAT_EQ(runThreshold(true, false, true), 0.01f);
}

// Frames of one stick held still, through the run latch as Movement keeps it:
// touch clears it only on a zero stick, the controller path every frame.
std::vector<float> throttleOverFrames(std::vector<float> gas, bool controllerPath, float threshold,
                                      bool walkSlowly = false) {
    std::vector<float> out;
    bool run = false;
    for (float g : gas) {
        // The latch must be cleared before throttle reads it. Clearing it afterwards would give
        // one more frame at full throttle after the stick was let go.
        if (g == 0.0f || controllerPath) run = false;
        Throttle t = throttle(g, run, threshold, walkSlowly);
        // The latch returned for this frame is the input of the next, which is how a steady stick
        // can change its result.
        run = t.runTriggered;
        out.push_back(t.gasValue);
    }
    return out;
}

TEST(MovementRules, ThrottleAndRunLatch) {
    struct Case {
        const char* what;
        std::vector<float> gas;
        bool controller;
        float threshold;
        bool walkSlowly;
        std::vector<float> expected;
    };
    // On a controller the latch is cleared each frame, so just the threshold counts: 0.8 stays 0.8
    // however long it is held, and 0.9 is past 0.875 and gives 1.
    const Case cases[] = {
        {"a pad stick at 0.8 walks at 0.8", {0.8f, 0.8f, 0.8f}, true, 0.875f, false, {0.8f, 0.8f, 0.8f}},
        {"a pad stick at 0.9 runs at 1", {0.9f, 0.9f}, true, 0.875f, false, {1.0f, 1.0f}},
        {"a touch drag is proportional only on its first frame", {0.3f, 0.3f, 0.2f}, false, 0.5f, false,
         {0.3f, 1.0f, 1.0f}},
        {"letting the stick go resets the latch", {0.3f, 0.3f, 0.0f, 0.3f}, false, 0.5f, false,
         {0.3f, 1.0f, 0.0f, 0.3f}},
        {"in an arcade level a drag runs at once", {0.3f, 0.3f}, false, 0.01f, false, {1.0f, 1.0f}},
        {"the walk-slowly step never forces full throttle", {0.3f, 0.3f, 0.3f}, false, 0.5f, true,
         {0.3f, 0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        std::vector<float> got = throttleOverFrames(c.gas, c.controller, c.threshold, c.walkSlowly);
        // A size mismatch must stop the test, because the loop reads both vectors with one index.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.what << " frame " << i;
    }
    // The latch is set by the move itself, even at 0.3 against a threshold of 0.5, and this is
    // what lets the following frame run.
    EXPECT_TRUE(throttle(0.3f, false, 0.5f, false).runTriggered) << "a move sets the latch";
    EXPECT_FALSE(throttle(0.0f, false, 0.5f, false).runTriggered) << "no move, no latch";
}

// The arcade rules come before the pad rule: an arcade rifle on a pad needs 0.1, not the pad's
// 0.875. Outside arcade levels the pad has one value for itself, unless it is the editor pad, and
// otherwise the weapon decides.
TEST(MovementRules, FireThresholds) {
    using WT = Weapon::WeaponType;
    // Every input built here has a weapon, so a case without one needs its own FireInputs.
    auto in = [](bool controller, bool editor, WT bulletType, W weapon, bool tutorial, bool arcade, A type) {
        FireInputs f;
        f.controllerPath = controller;
        f.editorPad = editor;
        f.hasWeapon = true;
        f.weaponBulletType = bulletType;
        f.weaponType = weapon;
        f.tutorialLevel = tutorial;
        f.arcadeLevel = arcade;
        f.arcadeType = type;
        return f;
    };
    struct Case {
        const char* what;
        FireInputs in;
        float expected;
    };
    const Case cases[] = {
        {"pad", in(true, false, WT::RANGED, W::PISTOL, false, false, A::RIFLE), 0.875f},
        {"editor pad uses the weapon's", in(true, true, WT::RANGED, W::PISTOL, false, false, A::RIFLE), 0.4f},
        {"knife", in(false, false, WT::MELEE, W::MELEE_1, false, false, A::RIFLE), 0.3f},
        {"rpg", in(false, false, WT::RANGED, W::RPG, false, false, A::RIFLE), 0.725f},
        {"sniper in a tutorial", in(false, false, WT::RANGED, W::SNIPER, true, false, A::RIFLE), 0.4f},
        {"rifle", in(false, false, WT::RANGED, W::ASSAULT_RIFLE, false, false, A::RIFLE), 0.4f},
        {"arcade rifle", in(false, false, WT::RANGED, W::ASSAULT_RIFLE, false, true, A::RIFLE), 0.1f},
        {"arcade rifle on a pad", in(true, false, WT::RANGED, W::ASSAULT_RIFLE, false, true, A::RIFLE), 0.1f},
        {"arcade sniper", in(false, false, WT::RANGED, W::SNIPER, false, true, A::SNIPER), 0.7f},
        {"arcade tank", in(false, false, WT::RANGED, W::NO_WEAPON, false, true, A::TANK), 0.1f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(fireThreshold(c.in), c.expected) << c.what;
    // A default FireInputs has no weapon, and the result must then not depend on the weapon
    // fields.
    FireInputs unarmed;
    EXPECT_FLOAT_EQ(fireThreshold(unarmed), 0.4f) << "no weapon: the default threshold";
}

// A move counts only together with the run latch. Then skipTutorial is looked at first, auto-aim
// second, and progress is what remains. When the player stops, a count under way is reset if it
// holds progress and just stopped if it holds none.
TEST(MovementRules, FirstTutorialStep) {
    struct Case {
        const char* what;
        bool moving, run, skip, autoAim, progressing, hasProgress;
        MoveStepAction action;
        // This is set on the step that starts things off; with a count already running the action
        // is still Progress, but the hint is not reported done again.
        bool hintDone;
    };
    const Case cases[] = {
        {"first move with skipTutorial ends the tutorial", true, true, true, false, false, false,
         MoveStepAction::EndTutorial, true},
        {"skipTutorial wins over auto-aim", true, true, true, true, false, false, MoveStepAction::EndTutorial, true},
        {"auto-aim asks for the targets", true, true, false, true, false, false, MoveStepAction::TargetsText, true},
        {"a move makes progress", true, true, false, false, false, false, MoveStepAction::Progress, true},
        {"the hint is done only once", true, true, false, false, true, true, MoveStepAction::Progress, false},
        {"a move without the latch does nothing", true, false, true, false, false, false, MoveStepAction::None,
         false},
        {"stopping with progress resets it", false, false, false, false, true, true, MoveStepAction::ResetProgress,
         false},
        {"stopping before any progress stops the count", false, false, false, false, true, false,
         MoveStepAction::StopProgress, false},
        {"standing still", false, false, true, false, false, false, MoveStepAction::None, false},
    };
    for (const Case& c : cases) {
        // The arguments are plain bools in the order of the Case fields, so a swapped pair would
        // compile without complaint.
        MoveStep s = moveStepAction(c.moving, c.run, c.skip, c.autoAim, c.progressing, c.hasProgress);
        EXPECT_EQ(s.action, c.action) << c.what;
        EXPECT_EQ(s.hintDone, c.hintDone) << c.what;
    }
}

}  // namespace
