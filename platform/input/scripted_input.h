// The scripted backend, for tests, bots and recorded play. Calls made
// between two frames queue events that the next sample sees, in call order;
// a script given to play() adds its events frame by frame, starting at the
// next sample. It never touches a device: rumble and text-entry requests are
// only written down so that tests can check them.
//
// Pad buttons of one slot ("joystick 1 button 0") count only while that pad
// is connected; "joystick button N" can be pressed without any pad.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input_backend.h"
#include "platform/input/input_event.h"
#include "platform/input/input_script.h"

namespace vk {

class ScriptedInput final : public InputBackend {
public:
    struct Rumble {
        int slot;
        float lowFrequency, highFrequency;
        int milliseconds;
    };

    void poll(std::vector<InputEvent>& out) override;
    void rumble(int slot, float lowFrequency, float highFrequency, int milliseconds) override;
    void setTextInput(bool active) override { textInputActive = active; }

    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    // Down and up within one frame.
    void tapKey(KeyCode key);
    // Holds a named axis at `value` (a virtual stick: no smoothing); 0 lets go.
    void holdAxis(const std::string& name, float value);
    void releaseAxis(const std::string& name) { holdAxis(name, 0.0f); }
    void moveMouse(Vec2 pixels);
    void scroll(Vec2 steps);
    void touchDown(int fingerId, Vec2 pixels);
    void touchMove(int fingerId, Vec2 pixels);
    void touchUp(int fingerId, Vec2 pixels);
    void connectPad(int slot, const std::string& name);
    void disconnectPad(int slot);
    void setPadAxis(int slot, PadAxis axis, float value);
    void typeText(const std::string& text);
    void push(InputEvent event) { queued_.push_back(std::move(event)); }

    // Plays `script` from the next sample on (replacing one still playing).
    void play(InputScript script);
    bool playing() const { return playing_; }
    // Samples taken since play().
    int playedFrames() const { return frame_; }

    std::vector<Rumble> rumbles;
    bool textInputActive = false;

private:
    std::vector<InputEvent> queued_;
    InputScript script_;
    size_t next_ = 0;
    int frame_ = 0;
    bool playing_ = false;
};

}  // namespace vk
