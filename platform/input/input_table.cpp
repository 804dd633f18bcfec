#include "platform/input/input_table.h"

namespace vk {

namespace {

using Source = AxisEntry::Source;

// Key axes glide at 3 units per second each way and snap through zero on a
// reversal, which feels responsive on a keyboard without being digital.
AxisEntry keys(const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg = KeyCode::None,
               KeyCode altPos = KeyCode::None) {
    AxisEntry e;
    e.name = name;
    e.negative = neg;
    e.positive = pos;
    e.altNegative = altNeg;
    e.altPositive = altPos;
    return e;
}

AxisEntry button(const char* name, KeyCode key, KeyCode alt = KeyCode::None) {
    AxisEntry e = keys(name, KeyCode::None, key, KeyCode::None, alt);
    e.gravity = 1000.0f;
    e.sensitivity = 1000.0f;
    return e;
}

// Sticks read unsmoothed, without rescaling past the dead zone: the player
// code applies its own dead zones and thresholds to these values (a stick at
// 0.8 must read 0.8). 0.15 hides the rest drift of worn sticks.
AxisEntry stick(const char* name, PadAxis axis) {
    AxisEntry e;
    e.name = name;
    e.source = Source::PadAxis;
    e.padAxis = axis;
    e.sensitivity = 1.0f;
    e.gravity = 0.0f;
    e.dead = 0.15f;
    e.snap = false;
    return e;
}

AxisEntry device(const char* name, Source source, float sensitivity) {
    AxisEntry e;
    e.name = name;
    e.source = source;
    e.sensitivity = sensitivity;
    e.gravity = 0.0f;
    e.dead = 0.0f;
    e.snap = false;
    return e;
}

std::vector<AxisEntry> build() {
    // The d-pad reports as joystick buttons 11 (up) to 14 (right); see the
    // SDL backend's button order.
    return {
        // Movement: WASD, arrows, the left stick, the d-pad.
        keys("Horizontal", KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow),
        stick("Horizontal", PadAxis::LeftX),
        keys("Horizontal", joystickButton(13), joystickButton(14)),
        keys("Vertical", KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow),
        stick("Vertical", PadAxis::LeftY),
        keys("Vertical", joystickButton(12), joystickButton(11)),

        // Aim: the right stick. "Mouse X2"/"Mouse Y2" are the alternative aim
        // axes the player code falls back on; the controller mapping already
        // puts every pad's right stick in one place, so they read it too.
        stick("Horizontal2", PadAxis::RightX),
        stick("Vertical2", PadAxis::RightY),
        stick("Mouse X2", PadAxis::RightX),
        stick("Mouse Y2", PadAxis::RightY),

        // Mouse motion, in tenths of a pixel per frame, and the wheel.
        device("Mouse X", Source::MouseX, 0.1f),
        device("Mouse Y", Source::MouseY, 0.1f),
        device("Mouse ScrollWheel", Source::MouseWheel, 0.1f),

        // Desktop aim: the unit direction from the player on screen to the cursor.
        device("Aim X", Source::AimX, 1.0f),
        device("Aim Y", Source::AimY, 1.0f),

        // A second, debugging pad slot the player code checks for: no device
        // feeds it, so only a held axis (tests, tools) makes it non-zero.
        device("EditorJoystick1Horizontal", Source::None, 1.0f),
        device("EditorJoystick1Vertical", Source::None, 1.0f),
        device("EditorJoystick2Horizontal", Source::None, 1.0f),
        device("EditorJoystick2Vertical", Source::None, 1.0f),

        // Buttons for menus and desktop play.
        button("Fire1", mouseButton(0), joystickButton(0)),
        button("Fire2", mouseButton(1), joystickButton(2)),
        button("Fire3", mouseButton(2), joystickButton(1)),
        button("Jump", KeyCode::Space, joystickButton(3)),
        button("Submit", KeyCode::Return, joystickButton(0)),
        button("Submit", KeyCode::KeypadEnter),
        button("Cancel", KeyCode::Escape, joystickButton(1)),
    };
}

}  // namespace

const std::vector<AxisEntry>& defaultInputTable() {
    static const std::vector<AxisEntry> table = build();
    return table;
}

}  // namespace vk
