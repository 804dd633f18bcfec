// Where input events come from: the desktop (SDL) or a script. The input
// system asks once a frame, at the Input point of the frame, for everything
// that happened since the last call.
#pragma once

#include <vector>

namespace vk {

struct InputEvent;

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends the events since the last call, in the order they happened.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    // Rumbles the pad in `slot` (strengths 0..1) for `milliseconds`; pads
    // without motors and backends without pads ignore it.
    virtual void rumble(int slot, float lowFrequency, float highFrequency, int milliseconds) {
        (void)slot, (void)lowFrequency, (void)highFrequency, (void)milliseconds;
    }
    // A UI text field gained (true) or lost focus: platforms with an on-screen
    // keyboard or an input method start or stop text entry.
    virtual void setTextInput(bool active) { (void)active; }
};

}  // namespace vk
