/*
 * Reads pads, keys and mouse into plain values and holds the rules that judge them. The reading
 * functions query the input service; the others depend on their arguments alone and keep nothing
 * between calls. Latches such as runTriggered and alternateJoystick therefore belong to the
 * caller, which must store them and pass them in again. Sticks go through applyDeadZones() first,
 * and its gas value then goes to throttle().
 */
#include "characters/MovementRules.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace movement_rules {

namespace {

using vk::Input;
using vk::KeyCode;

// Any pad's button: by code, since a name would be parsed again every frame.
bool anyPadButton(int button) { return Input::getKey(vk::joystickButton(button)); }

// The axes read every frame, looked up once.
struct Axes {
    vk::AxisName editor1Horizontal{"EditorJoystick1Horizontal"};
    vk::AxisName editor1Vertical{"EditorJoystick1Vertical"};
    vk::AxisName editor2Horizontal{"EditorJoystick2Horizontal"};
    vk::AxisName editor2Vertical{"EditorJoystick2Vertical"};
    vk::AxisName horizontal{"Horizontal"};
    vk::AxisName vertical{"Vertical"};
    vk::AxisName horizontal2{"Horizontal2"};
    vk::AxisName vertical2{"Vertical2"};
    vk::AxisName mouseX{"Mouse X"};
    vk::AxisName mouseY{"Mouse Y"};
    vk::AxisName mouseX2{"Mouse X2"};
    vk::AxisName mouseY2{"Mouse Y2"};
};

// Built on the first call, so the axis names are not looked up during static initialization.
const Axes& axes() {
    static const Axes named;
    return named;
}

}  // namespace

bool editorPadActive() {
    const Axes& a = axes();
    return Input::getAxis(a.editor1Vertical) != 0.0f || Input::getAxis(a.editor1Horizontal) != 0.0f ||
           Input::getAxis(a.editor2Vertical) != 0.0f || Input::getAxis(a.editor2Horizontal) != 0.0f;
}

bool controllerInputSeen(bool editorPad) {
    if (editorPad) return true;
    const Axes& a = axes();
    for (const vk::AxisName* axis : {&a.vertical, &a.horizontal, &a.mouseX, &a.mouseY})
        if (std::fabs(Input::getAxis(*axis)) > kControllerDetect) return true;
    // Holding a mouse button aims (see readPadSticks), even with the mouse at rest.
    return Input::mousePresent() && (Input::getMouseButton(0) || Input::getMouseButton(1));
}

PadButtons readPadButtons(bool autoAimSetting) {
    PadButtons b;
    bool primary = anyPadButton(0) || Input::getKey(KeyCode::Z);
    // With auto-aim on, the primary button triggers the extra attack, because Movement drops
    // manual fire in that mode.
    if (autoAimSetting)
        b.extra = primary;
    else
        b.fireKey = primary;
    b.secondary = anyPadButton(2) || Input::getKey(KeyCode::X);
    b.vehicle = anyPadButton(1) || Input::getKey(KeyCode::C);
    b.switchHeld = anyPadButton(4);
    return b;
}

// Turns a resting stick's noise into a true 0: 0.004 becomes 0, while 0.126 becomes 0.13.
float roundHundredths(float v) {
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

Sticks readPadSticks(bool editorPad, bool& alternateJoystick) {
    const Axes& a = axes();
    Sticks s;
    if (editorPad) {
        s.move = {Input::getAxis(a.editor1Horizontal), Input::getAxis(a.editor1Vertical)};
        s.aim = {Input::getAxis(a.editor2Horizontal), Input::getAxis(a.editor2Vertical)};
    } else {
        s.move = {Input::getAxis(a.horizontal), Input::getAxis(a.vertical)};
        s.aim = {Input::getAxis(a.horizontal2), Input::getAxis(a.vertical2)};
        // A zero on the usual vertical axis tries the other layout's. A reading there sets
        // alternateJoystick, which the caller keeps, so the matching horizontal axis is used from
        // then on.
        if (s.aim.y == 0.0f) {
            s.aim.y = Input::getAxis(a.mouseY2);
            if (s.aim.y != 0.0f) alternateJoystick = true;
        }
        if (alternateJoystick && s.aim.x == 0.0f) s.aim.x = Input::getAxis(a.mouseX2);
        // The mouse aims like a held stick: the direction from the soldier on
        // screen to the cursor, stretched so its larger axis reaches the rim.
        if (s.aim.x == 0.0f && s.aim.y == 0.0f && Input::mousePresent()) {
            float strength = Input::getMouseButton(0) ? 1.0f : (Input::getMouseButton(1) ? kMouseAimOnly : 0.0f);
            vk::Vec2 dir = Input::aimDirection();
            float larger = std::max(std::fabs(dir.x), std::fabs(dir.y));
            // A direction of (0.6, 0.8) is divided by 0.8 to give (0.75, 1), then scaled by the
            // strength. The test on larger avoids dividing by zero.
            if (strength > 0.0f && larger > 0.0f) s.aim = dir / larger * strength;
        }
    }
    s.move = {roundHundredths(s.move.x), roundHundredths(s.move.y)};
    s.aim = {roundHundredths(s.aim.x), roundHundredths(s.aim.y)};
    return s;
}

DeadZoned applyDeadZones(const Sticks& in, float aimDeadZone, float moveDeadZone, bool runTriggered) {
    DeadZoned out;
    out.sticks = in;
    // Measures the larger axis, not the length: (0.1, 0.3) counts as 0.3. A value equal to the
    // dead zone is still inside it.
    out.aimValue = std::max(std::fabs(in.aim.x), std::fabs(in.aim.y));
    if (out.aimValue <= aimDeadZone) {
        out.sticks.aim = {0.0f, 0.0f};
        out.aimValue = 0.0f;
    } else {
        out.aimBeyondDeadZone = true;
    }
    out.gasValue = std::max(std::fabs(in.move.x), std::fabs(in.move.y));
    // A running touch stick ignores the dead zone, so drawing it back to 0.05 does not stop the
    // character.
    if (out.gasValue <= moveDeadZone && !runTriggered) {
        out.sticks.move = {0.0f, 0.0f};
        out.gasValue = 0.0f;
    }
    return out;
}

float runThreshold(bool controllerPath, bool editorPad, bool arcadeLevel) {
    if (arcadeLevel) return 0.01f;
    return controllerPath && !editorPad ? 0.875f : 0.5f;
}

// A touch push of 0.3 against a threshold of 0.5 gives 0.3 and returns runTriggered as true;
// passed back in on the next frame, that gives 1. A pad's latch is cleared each frame, so it stays
// at 0.3. In the slow-walk step the pushed value is kept, capped at 1.
Throttle throttle(float gasValue, bool runTriggered, float threshold, bool walkSlowlyStep) {
    Throttle t{gasValue, runTriggered};
    if (gasValue <= 0.0f) return t;
    if (gasValue >= threshold)
        t.runTriggered = true;
    else if (walkSlowlyStep)
        t.runTriggered = false;
    t.gasValue = (!t.runTriggered || walkSlowlyStep) ? std::min(gasValue, 1.0f) : 1.0f;
    t.runTriggered = true;
    return t;
}

// A controller's threshold comes before the weapon's, and the arcade type overrides both at the
// end. A touch sniper needs 0.725, or 0.4 in a tutorial level.
float fireThreshold(const FireInputs& in) {
    using W = PlayerCharacter::HumanWeapons;
    float t;
    if (in.controllerPath && !in.editorPad) {
        t = 0.875f;
    } else if (in.hasWeapon && in.weaponBulletType == Weapon::WeaponType::MELEE) {
        t = 0.3f;
    } else if (in.hasWeapon && (in.weaponType == W::RPG || in.weaponType == W::SNIPER)) {
        t = in.tutorialLevel ? 0.4f : 0.725f;
    } else {
        t = 0.4f;
    }
    if (in.arcadeLevel) {
        switch (in.arcadeType) {
            case LevelManager::ArcadeTypes::TANK: t = 0.1f; break;
            case LevelManager::ArcadeTypes::SNIPER: t = 0.7f; break;
            case LevelManager::ArcadeTypes::RIFLE: t = 0.1f; break;
        }
    }
    return t;
}

MoveStep moveStepAction(bool moving, bool runTriggered, bool skipTutorial, bool autoAimSetting, bool progressing,
                        bool hasProgress) {
    MoveStep s;
    if (moving) {
        // Moving without running changes nothing, so the hint stays up.
        if (!runTriggered) return s;
        s.hintDone = !progressing;
        if (skipTutorial)
            s.action = MoveStepAction::EndTutorial;
        else if (autoAimSetting)
            s.action = MoveStepAction::TargetsText;
        else
            s.action = MoveStepAction::Progress;
        return s;
    }
    // Progress already made is reset first; if there is none, growth is merely switched off.
    if (hasProgress)
        s.action = MoveStepAction::ResetProgress;
    else if (progressing)
        s.action = MoveStepAction::StopProgress;
    return s;
}

}  // namespace movement_rules
