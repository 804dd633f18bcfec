// The input-manager table: every named axis and button the game reads, and
// the devices that feed each. Several entries may share a name (keys, a pad
// stick, the d-pad); the name then reads as the entry with the largest
// magnitude this frame.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/key_code.h"

namespace vk {

struct AxisEntry {
    enum class Source {
        Keys,        // negative/positive keys: -1, 0 or 1, smoothed by getAxis
        PadAxis,     // a gamepad axis of pad `padSlot` (-1: the largest of all pads)
        MouseX,      // mouse motion this frame, pixels x sensitivity
        MouseY,
        MouseWheel,  // wheel steps this frame x sensitivity
        AimX,        // the aim pair: unit direction from the player's screen position to the cursor
        AimY,
        None,        // no device; only a held axis (scripts, tools) moves it
    };

    std::string name;
    Source source = Source::Keys;
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    PadAxis padAxis = PadAxis::LeftX;
    int padSlot = -1;
    // Keys: units per second towards the pressed direction; others: scale.
    float sensitivity = 3.0f;
    // Keys: units per second back to 0 once released.
    float gravity = 3.0f;
    // Readings smaller than this in magnitude are 0 (pad axes).
    float dead = 0.001f;
    // Keys: pressing the opposite direction jumps to 0 first instead of gliding through it.
    bool snap = true;
    bool invert = false;
};

// The game's table (see input_table.cpp for what each name is for).
const std::vector<AxisEntry>& defaultInputTable();

}  // namespace vk
