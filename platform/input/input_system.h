// The input service: samples a backend once a frame (at the frame's Input
// point), keeps the state every query reads during that frame, and hands
// the frame's pointer, text and key events to the UI right after sampling,
// so that the UI dispatches them at the UiPointer point of the same frame.
// "Down" and "up" queries are true during exactly the frame the change was
// sampled in.
//
// It is a service of the engine it is attached to: attach() lends it to the
// engine (or it is the engine's own, put in with Engine::setService), and
// the static Input facade (input.h) reads the current engine's. Tests make
// and drop systems freely; one made after its engine is dropped before it.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/axis_name.h"
#include "platform/input/input_event.h"
#include "platform/input/input_script.h"
#include "platform/input/input_table.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace vk {

class Engine;
class InputBackend;
class PointerSink;

class InputSystem {
public:
    explicit InputSystem(std::unique_ptr<InputBackend> backend,
                         std::vector<AxisEntry> table = defaultInputTable());
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input; null when it has none.
    static InputSystem* current();

    // Samples at the engine's Input point and serves as the engine's input
    // until detached (or destroyed), replacing any the engine had lent to
    // it. The engine must outlive the attachment.
    void attach(Engine& engine);
    void detach();

    // One sampling step over `unscaledSeconds` of real time (the Input hook
    // passes the frame's unscaled time, so input works while paused).
    void sample(float unscaledSeconds);
    // Not owned; null (the default) feeds the current UiSystem.
    void setPointerSink(PointerSink* sink) { sink_ = sink; }

    // Named axes and buttons. Unknown names read 0 / false and are logged once.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    // As getAxis(axis.name()), without looking the name up on every read.
    float getAxis(const AxisName& axis) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const;
    bool getKeyUp(KeyCode key) const;
    // By name ("z", "left ctrl", "joystick button 6"); unknown names read false, logged once.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // Pixels, origin bottom-left, y up.
    Vec2 mousePosition() const { return mouse_; }
    Vec2 mouseDelta() const { return mouse_ - mouseBefore_; }
    bool mousePresent() const { return mousePresent_; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // The game tells where the player's character is on screen each frame;
    // the aim pair is the unit direction from there to the cursor, (0, 0)
    // before the mouse is seen or while the cursor is on that point.
    void setPlayerScreenPosition(Vec2 pixels) { playerScreen_ = pixels; }
    Vec2 playerScreenPosition() const { return playerScreen_; }
    Vec2 aimDirection() const;

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Index in [0, touchCount()); out of range gives an ended touch with id -1.
    Touch getTouch(int index) const;

    // Names of the connected pads, in slot order.
    std::vector<std::string> getJoystickNames() const;
    bool padConnected(int slot) const;
    // 0 for unknown slots or disconnected pads.
    float padAxis(int slot, PadAxis axis) const;

    // Text typed during this frame. Text entry is switched on while the
    // pointer sink (the UI) has a focused text field.
    const std::string& inputString() const { return text_; }
    bool textInputActive() const { return textActive_ == 1; }

    void rumble(int slot, float lowFrequency, float highFrequency, int milliseconds);

    // Frames sampled so far.
    int64_t frames() const { return frames_; }
    InputBackend& backend() { return *backend_; }

    // Records every sampled event from the next sample on; stopRecording
    // returns the script (frame 0 = the first recorded frame). The script
    // begins with events that recreate the state at the start (connected
    // pads and their sticks, held keys, the cursor, fingers down, held
    // axes), so it replays on a fresh system; on its first frame those
    // read as just pressed.
    void startRecording();
    InputScript stopRecording();
    bool recording() const { return recording_.has_value(); }

private:
    struct Pad {
        bool connected = false;
        std::string name;
        float axes[kPadAxes] = {};
    };
    struct PointerEvent {
        enum class Kind { Down, Move, Up, Cancel, Text, Key } kind;
        int id;
        Vec2 position;
        std::string text;
        KeyCode key = KeyCode::None;
    };

    void beginFrame();
    void dispatchPointerEvents();
    void apply(const InputEvent& e);
    void press(KeyCode key);
    void release(KeyCode key);
    void changeHeld(int index, bool down);
    void releasePad(int slot);
    void touchEvent(const InputEvent& e);
    void updateAxes(float seconds);
    float entryRaw(const AxisEntry& e) const;
    std::optional<float> heldAxis(std::string_view name) const;
    const std::vector<int>* entriesOf(std::string_view name, const char* what) const;
    const std::vector<int>* entriesOf(const AxisName& axis) const;
    KeyCode keyNamed(std::string_view name) const;

    std::unique_ptr<InputBackend> backend_;
    std::vector<AxisEntry> table_;
    std::map<std::string, std::vector<int>, std::less<>> byName_;
    // By AxisName index: the name's entries in byName_ (which never changes
    // after construction), null for names it lacks; filled on first use.
    mutable std::vector<const std::vector<int>*> entriesByAxis_;
    mutable std::vector<bool> axisLookedUp_;
    std::vector<float> smoothed_;
    std::vector<float> raw_;

    std::bitset<kKeyCodeCount> held_, down_, up_;
    // "joystick button N" is held while any pad (or a direct press) holds N.
    std::bitset<kJoystickButtons> directAny_;
    int anyHolders_[kJoystickButtons] = {};

    Vec2 mouse_{0.0f, 0.0f}, mouseBefore_{0.0f, 0.0f}, scroll_{0.0f, 0.0f}, playerScreen_{0.0f, 0.0f};
    bool mousePresent_ = false;
    std::vector<Touch> touches_;
    Pad pads_[kMaxPads];
    std::map<std::string, float, std::less<>> heldAxes_;
    std::string text_;
    std::vector<PointerEvent> pointerQueue_;
    std::vector<InputEvent> events_;
    PointerSink* sink_ = nullptr;
    int textActive_ = -1;  // unknown until the first sample

    int64_t frames_ = 0;
    std::optional<InputScript> recording_;
    int64_t recordStart_ = 0;

    Engine* engine_ = nullptr;
    int inputHook_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vk
