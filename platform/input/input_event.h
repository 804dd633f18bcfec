// What a backend reports: one stream of device events per frame. The input
// system's state is a pure function of this stream, which is why recording
// it and playing it back reproduces every frame exactly.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace vk {

// Gamepad axes as SDL's game-controller layout names them. Stick values are
// in [-1, 1] with right and UP positive (backends flip the device's y);
// triggers are in [0, 1].
enum class PadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
inline constexpr int kPadAxes = static_cast<int>(PadAxis::Count);

struct InputEvent {
    enum class Type {
        KeyDown,          // key (keys, mouse buttons, pad buttons)
        KeyUp,            // key
        MouseMove,        // position: pixels, origin bottom-left, y up
        Scroll,           // position: wheel steps (x, y)
        TouchDown,        // id, position
        TouchMove,        // id, position
        TouchUp,          // id, position
        PadConnected,     // id = slot, text = name
        PadDisconnected,  // id = slot
        PadAxisMoved,     // id = slot, axis, value
        Text,             // text typed (UTF-8)
        HoldAxis,         // text = axis name, value; holds a named axis at value (0 lets go)
    };

    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int id = 0;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;
    Vec2 position{0.0f, 0.0f};
    std::string text;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace vk
