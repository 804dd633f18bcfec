/*
 * Supplies input events from code instead of a device: a script played back one frame per poll,
 * and single events built by the press, touch, pad and text calls. A poll hands out the script's
 * due steps first and the queued events after them, so on the same frame a queued event is applied
 * on top of the script.
 */
#include "platform/input/scripted_input.h"

namespace vk {

namespace {

InputEvent event(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

// Also carries scroll steps, which travel in the position field.
InputEvent at(InputEvent::Type type, int id, Vec2 p) {
    InputEvent e = event(type);
    e.id = id;
    e.position = p;
    return e;
}

}  // namespace

// Appends to `out` without clearing it.
void ScriptedInput::poll(std::vector<InputEvent>& out) {
    if (playing_) {
        while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame_) out.push_back(script_.steps[next_++].event);
        ++frame_;
        // Playback lasts for the script's full length even when its steps run out: with 3 frames
        // and a last step on frame 1, it ends in the third poll.
        if (next_ >= script_.steps.size() && frame_ >= script_.frames) playing_ = false;
    }
    for (InputEvent& e : queued_) out.push_back(std::move(e));
    queued_.clear();
}

// Drives no motor; requests are kept in call order for the caller to inspect.
void ScriptedInput::rumble(int slot, float lowFrequency, float highFrequency, int milliseconds) {
    rumbles.push_back({slot, lowFrequency, highFrequency, milliseconds});
}

void ScriptedInput::pressKey(KeyCode key) {
    InputEvent e = event(InputEvent::Type::KeyDown);
    e.key = key;
    push(e);
}

void ScriptedInput::releaseKey(KeyCode key) {
    InputEvent e = event(InputEvent::Type::KeyUp);
    e.key = key;
    push(e);
}

// The press goes in ahead of the release, so the key is seen going down before it comes up.
void ScriptedInput::tapKey(KeyCode key) {
    pressKey(key);
    releaseKey(key);
}

void ScriptedInput::holdAxis(const std::string& name, float value) {
    InputEvent e = event(InputEvent::Type::HoldAxis);
    e.text = name;
    e.value = value;
    push(e);
}

void ScriptedInput::moveMouse(Vec2 pixels) { push(at(InputEvent::Type::MouseMove, 0, pixels)); }
void ScriptedInput::scroll(Vec2 steps) { push(at(InputEvent::Type::Scroll, 0, steps)); }
void ScriptedInput::touchDown(int id, Vec2 p) { push(at(InputEvent::Type::TouchDown, id, p)); }
void ScriptedInput::touchMove(int id, Vec2 p) { push(at(InputEvent::Type::TouchMove, id, p)); }
void ScriptedInput::touchUp(int id, Vec2 p) { push(at(InputEvent::Type::TouchUp, id, p)); }

void ScriptedInput::connectPad(int slot, const std::string& name) {
    InputEvent e = event(InputEvent::Type::PadConnected);
    e.id = slot;
    e.text = name;
    push(e);
}

void ScriptedInput::disconnectPad(int slot) {
    InputEvent e = event(InputEvent::Type::PadDisconnected);
    e.id = slot;
    push(e);
}

void ScriptedInput::setPadAxis(int slot, PadAxis axis, float value) {
    InputEvent e = event(InputEvent::Type::PadAxisMoved);
    e.id = slot;
    e.axis = axis;
    e.value = value;
    push(e);
}

void ScriptedInput::typeText(const std::string& text) {
    InputEvent e = event(InputEvent::Type::Text);
    e.text = text;
    push(e);
}

// Replaces any script still playing and starts at its first step on the next poll; events already
// queued stay queued.
void ScriptedInput::play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    frame_ = 0;
    playing_ = true;
}

}  // namespace vk
