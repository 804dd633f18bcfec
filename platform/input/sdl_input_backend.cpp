/*
 * Turns SDL events into the engine's input events. Whichever way an SDL event arrives, from the
 * window's listener, from handleEvent() or from the queue that poll() drains, it goes through
 * Impl::handle(), which appends its translation to one pending list; poll() then moves that list
 * out in arrival order. Pad slots and finger ids are the state kept between events: a connect or
 * touch-down makes an entry, later events look it up by SDL's id, and a disconnect or touch-up
 * frees it. Axis, button and finger events with no entry are dropped.
 */
#include "platform/input/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/input/input_event.h"
#include "platform/input/sdl_pad_buttons.h"
#include "platform/log.h"
#include "platform/render/window_backend.h"

namespace vk {

namespace {

// The range checks need both enums to list these keys consecutively in the same order:
// SDL_SCANCODE_C is 2 past SDL_SCANCODE_A, so it becomes KeyCode::A + 2. A key with no counterpart
// becomes None, which key() drops.
KeyCode fromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so the zero key cannot join this range and has its own
    // case below; the keypad's zero is handled the same way.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_LGUI: return KeyCode::LeftCommand;
        case SDL_SCANCODE_RGUI: return KeyCode::RightCommand;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
        case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
        case SDL_SCANCODE_PRINTSCREEN: return KeyCode::Print;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
        default: return KeyCode::None;
    }
}

// SDL counts left, middle, right, while the game's numbers run left, right, middle, so subtracting
// one would swap two buttons. Any further button gives -1, which handle() ignores.
int mouseButtonNumber(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// The defaults stand when no window can be found: size zero and a scale of 1.
struct WindowMetrics {
    float width = 0, height = 0;  // pixels
    float scale = 1;              // pixels per window unit
};

// Falls back to the window under the mouse, then to the one with keyboard focus, when the event's
// id names no window. On a high-density display the two sizes differ: 800 units across 1600 pixels
// gives a scale of 2. The scale comes from the width and serves both directions.
WindowMetrics metrics(Uint32 windowId) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    WindowMetrics m;
    if (!w) return m;
    int units = 0, unitsH = 0, px = 0, py = 0;
    SDL_GetWindowSize(w, &units, &unitsH);
    SDL_GetWindowSizeInPixels(w, &px, &py);
    m.width = static_cast<float>(px);
    m.height = static_cast<float>(py);
    // A width of zero units keeps the scale at 1 instead of dividing by zero.
    if (units > 0) m.scale = static_cast<float>(px) / static_cast<float>(units);
    return m;
}

}  // namespace

struct SdlInputBackend::Impl {
    // One place in the pad table, whose index is the pad number the game sees. A null controller
    // marks the place as free; instance is SDL's id for this connection, by which later events
    // name the pad.
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
    };

    EventFeed feed;
    bool ready = false;
    // Translated events in arrival order, held until the next poll().
    std::vector<InputEvent> pending;
    std::array<Pad, kMaxPads> pads;
    // SDL's finger ids mapped to the small ids handed to the game, with an entry only while the
    // finger is down.
    std::map<SDL_FingerID, int> fingers;
    // Not owned; null until listenTo() is called, and the destructor uses it to take the listener
    // away.
    WindowBackend* window = nullptr;
    int listenerToken = 0;

    void emit(InputEvent e) { pending.push_back(std::move(e)); }

    // Shared by keyboard keys, mouse buttons and pad buttons, which all travel as key codes.
    void key(InputEvent::Type type, KeyCode k) {
        if (k == KeyCode::None) return;
        InputEvent e;
        e.type = type;
        e.key = k;
        emit(e);
    }

    // Converts window units with y down into pixels with y up. In a window 1200 pixels high at
    // scale 2, the point (50, 100) becomes (100, 1000).
    Vec2 windowPoint(Uint32 windowId, float x, float y) {
        WindowMetrics m = metrics(windowId);
        return {x * m.scale, m.height - y * m.scale};
    }

    // The controller test matters because a free place holds instance -1, the same value SDL
    // returns for an invalid device; without it such a device would seem to be already open.
    int padSlot(SDL_JoystickID instance) const {
        for (int i = 0; i < kMaxPads; ++i)
            if (pads[static_cast<size_t>(i)].controller && pads[static_cast<size_t>(i)].instance == instance) return i;
        return -1;
    }

    // Takes a device index, a position in SDL's current list that shifts as pads come and go, so
    // the lasting instance id is fetched from it at once.
    void addPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // A pad announced again while it is open keeps its slot and sends no second connect event.
        if (padSlot(instance) >= 0) return;
        // The lowest free slot is taken: with pads in 0 and 2, a new one becomes pad 1, and the
        // others keep their numbers.
        auto free = std::find_if(pads.begin(), pads.end(), [](const Pad& p) { return !p.controller; });
        if (free == pads.end()) {
            log::warn("Input: more than {} gamepads; ignoring the new one", kMaxPads);
            return;
        }
        SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
        if (!gc) {
            log::warn("Input: could not open a gamepad: {}", SDL_GetError());
            return;
        }
        free->controller = gc;
        free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        InputEvent e;
        e.type = InputEvent::Type::PadConnected;
        e.id = static_cast<int>(free - pads.begin());
        const char* name = SDL_GameControllerName(gc);
        // SDL may have no name for a pad, and a string must not be built from a null pointer.
        e.text = name ? name : "Gamepad";
        emit(e);
    }

    // A pad that never got a slot, such as one refused because the table was full, is passed over
    // without an event.
    void removePad(SDL_JoystickID instance) {
        int slot = padSlot(instance);
        if (slot < 0) return;
        // The handle must be closed before the slot is reset, since the reset discards the only
        // pointer to it.
        SDL_GameControllerClose(pads[static_cast<size_t>(slot)].controller);
        pads[static_cast<size_t>(slot)] = Pad{};
        InputEvent e;
        e.type = InputEvent::Type::PadDisconnected;
        e.id = slot;
        emit(e);
    }

    void padAxis(const SDL_ControllerAxisEvent& a) {
        int slot = padSlot(a.which);
        if (slot < 0) return;
        InputEvent e;
        e.type = InputEvent::Type::PadAxisMoved;
        e.id = slot;
        // SDL's range is lopsided, -32768 to 32767, so the lowest value would come out slightly
        // below -1; the max holds it at -1. Triggers report 0 to 32767 and so span 0 to 1.
        float v = std::max(-1.0f, static_cast<float>(a.value) / 32767.0f);
        switch (a.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: e.axis = PadAxis::LeftX; break;
            // SDL's stick y grows downwards and the game's grows upwards, hence the sign change on
            // both sticks.
            case SDL_CONTROLLER_AXIS_LEFTY: e.axis = PadAxis::LeftY; v = -v; break;
            case SDL_CONTROLLER_AXIS_RIGHTX: e.axis = PadAxis::RightX; break;
            case SDL_CONTROLLER_AXIS_RIGHTY: e.axis = PadAxis::RightY; v = -v; break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT: e.axis = PadAxis::TriggerLeft; break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: e.axis = PadAxis::TriggerRight; break;
            default: return;
        }
        e.value = v;
        emit(e);
    }

    void finger(const SDL_TouchFingerEvent& f, InputEvent::Type type) {
        // Only touch screens: a touchpad's fingers move the cursor, they do not press the UI.
        if (SDL_GetTouchDeviceType(f.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
        InputEvent e;
        e.type = type;
        auto it = fingers.find(f.fingerId);
        if (type == InputEvent::Type::TouchDown && it == fingers.end()) {
            // The lowest free small id, as the UI and the game expect finger ids to be.
            int id = 0;
            while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& p) { return p.second == id; })) ++id;
            it = fingers.emplace(f.fingerId, id).first;
        }
        // A move or release of a finger whose touch-down was not recorded has no id to report and
        // is dropped.
        if (it == fingers.end()) return;
        e.id = it->second;
        // The id is copied first because erasing invalidates the iterator. From here the number is
        // free again: if finger 0 lifts while 1 stays down, the next touch becomes 0.
        if (type == InputEvent::Type::TouchUp) fingers.erase(it);
        WindowMetrics m = metrics(f.windowID);
        // SDL gives touch positions as fractions of the window from its top left. In a window 1080
        // pixels high, y = 0.25 becomes 0.75 * 1080 = 810 from the bottom.
        e.position = {f.x * m.width, (1.0f - f.y) * m.height};
        emit(e);
    }

    void handle(const SDL_Event& ev) {
        using Type = InputEvent::Type;
        switch (ev.type) {
            case SDL_KEYDOWN:
                // Auto-repeat is skipped, so holding a key down yields a single KeyDown.
                if (!ev.key.repeat) key(Type::KeyDown, fromScancode(ev.key.keysym.scancode));
                break;
            case SDL_KEYUP: key(Type::KeyUp, fromScancode(ev.key.keysym.scancode)); break;
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.type = Type::Text;
                e.text = ev.text.text;
                emit(e);
                break;
            }
            case SDL_MOUSEMOTION: {
                // SDL can also report touches as mouse events. The finger events already carry
                // them, so these copies are dropped here and for buttons and the wheel, or one
                // touch would act twice.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                InputEvent e;
                e.type = Type::MouseMove;
                e.position = windowPoint(ev.motion.windowID, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                emit(e);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                int b = mouseButtonNumber(ev.button.button);
                if (b < 0) break;
                // The position is queued ahead of the button, so a reader going through the events
                // in order has the pointer at the click's own place when the press arrives.
                InputEvent at;
                at.type = Type::MouseMove;
                at.position = windowPoint(ev.button.windowID, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                emit(at);
                key(ev.type == SDL_MOUSEBUTTONDOWN ? Type::KeyDown : Type::KeyUp, mouseButton(b));
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With the direction flipped, SDL's wheel values have the opposite sign;
                // multiplying by -1 gives both settings the same meaning.
                float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                InputEvent e;
                e.type = Type::Scroll;
                e.position = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
                emit(e);
                break;
            }
            case SDL_FINGERDOWN: finger(ev.tfinger, Type::TouchDown); break;
            case SDL_FINGERMOTION: finger(ev.tfinger, Type::TouchMove); break;
            case SDL_FINGERUP: finger(ev.tfinger, Type::TouchUp); break;
            // SDL's which field is a device index in the added event but an instance id in the
            // removed one, so the two handlers take different kinds of number.
            case SDL_CONTROLLERDEVICEADDED: addPad(ev.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: removePad(ev.cdevice.which); break;
            case SDL_CONTROLLERAXISMOTION: padAxis(ev.caxis); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                int slot = padSlot(ev.cbutton.which);
                int b = sdlPadButtonNumber(ev.cbutton.button);
                if (slot < 0 || b < 0) break;
                key(ev.type == SDL_CONTROLLERBUTTONDOWN ? Type::KeyDown : Type::KeyUp, padButton(slot, b));
                break;
            }
            default: break;
        }
    }
};

SdlInputBackend::SdlInputBackend(EventFeed feed) : impl_(std::make_unique<Impl>()) {
    impl_->feed = feed;
    // Should the controller layer fail, events alone are tried, so keyboard, mouse and touch still
    // work without pads. If that fails too, ready stays false and poll() leaves SDL's queue alone.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        log::warn("Input: gamepads unavailable: {}", SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
        impl_->ready = true;
        return;
    }
    impl_->ready = true;
    // Pads already plugged in are announced as device-added events by SDL.
}

SdlInputBackend::~SdlInputBackend() {
    // The listener goes first because it holds a plain pointer to impl_, which is about to be
    // destroyed. Controllers are closed next, while their subsystem is still running.
    if (impl_->window) impl_->window->removeEventListener(impl_->listenerToken);
    for (auto& p : impl_->pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (impl_->ready) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void SdlInputBackend::handleEvent(const SDL_Event& event) { impl_->handle(event); }

// Listening to another window ends the earlier registration, so only one listener is held at a
// time. The callback captures the Impl, not this object.
void SdlInputBackend::listenTo(WindowBackend& window) {
    if (impl_->window) impl_->window->removeEventListener(impl_->listenerToken);
    impl_->window = &window;
    Impl* impl = impl_.get();
    impl_->listenerToken = window.addEventListener([impl](const SDL_Event& e) { impl->handle(e); });
}

// Appends to out without clearing it. With an external feed the events were already translated as
// they came in, and only the hand-over is left to do.
void SdlInputBackend::poll(std::vector<InputEvent>& out) {
    if (impl_->ready && impl_->feed == EventFeed::Own) {
        SDL_PumpEvents();
        // Only the input range: window and quit events stay queued for the window backend.
        std::array<SDL_Event, 64> batch;
        int n = 0;
        // Each pass removes up to 64 events, and the loop runs until none are left or SDL reports
        // an error: 150 waiting events take passes of 64, 64 and 22, then an empty one.
        while ((n = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT, SDL_KEYDOWN,
                                   SDL_MULTIGESTURE)) > 0)
            for (int i = 0; i < n; ++i) impl_->handle(batch[static_cast<size_t>(i)]);
    }
    for (InputEvent& e : impl_->pending) out.push_back(std::move(e));
    impl_->pending.clear();
}

// Requests for a slot out of range or without a pad are ignored.
void SdlInputBackend::rumble(int slot, float lowFrequency, float highFrequency, int milliseconds) {
    if (slot < 0 || slot >= kMaxPads) return;
    SDL_GameController* gc = impl_->pads[static_cast<size_t>(slot)].controller;
    if (!gc) return;
    // Strengths are clamped before scaling because a value above 1 would not fit in 16 bits; 0.5
    // becomes 32767, the fraction being cut off.
    auto strength = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 65535.0f); };
    // Pads without motors report an error; vibration is best effort.
    SDL_GameControllerRumble(gc, strength(lowFrequency), strength(highFrequency), static_cast<Uint32>(milliseconds));
}

void SdlInputBackend::setTextInput(bool active) {
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace vk
