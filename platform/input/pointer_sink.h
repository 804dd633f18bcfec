// Where the input system sends pointer and text events: the UI's event
// path. Touches keep their finger id; the left mouse button is pointer
// kMousePointerId. Moves are sent only while the pointer is down (drags),
// in the order the events happened. Without a sink of its own the input
// system feeds the current UiSystem (ui_pointer_bridge.h).
#pragma once

#include <string_view>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace vk {

inline constexpr int kMousePointerId = -1;

class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void pointerDown(int id, Vec2 position) = 0;
    virtual void pointerMove(int id, Vec2 position) = 0;
    virtual void pointerUp(int id, Vec2 position) = 0;
    // The contact went away without a proper lift: no click.
    virtual void pointerCancel(int id) { (void)id; }
    // Text typed, for a focused text field.
    virtual void textInput(std::string_view text) { (void)text; }
    // A key went down (editing keys for a focused text field).
    virtual void keyPressed(KeyCode key) { (void)key; }
    // A text field has focus: the platform should deliver typed text (and
    // show its on-screen keyboard or input method where it has one).
    virtual bool wantsText() const { return false; }
};

}  // namespace vk
