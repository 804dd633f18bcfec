/*
 * Feeds an SDL virtual joystick, either through direct calls or from a script. play() stores the
 * script and each step() applies the lines that are due through apply(), which ends in the same
 * plugIn(), unplug(), setAxis() and setButton() that callers can use. One check, whyNot(), decides
 * which lines are playable both for scriptProblem() and during play, so the two agree. A null
 * joystick_ means unplugged, and the setters then do nothing.
 */
#include "platform/input/sdl_virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/sdl_pad_buttons.h"
#include "platform/log.h"

namespace vk {

namespace {

using Type = InputEvent::Type;

// Our axes in SDL's controller order. The virtual device's axis i is SDL's
// controller axis i: with no masks in its description SDL maps it that way.
SDL_GameControllerAxis sdlAxis(PadAxis a) {
    // Count is no real axis; it falls through to the invalid value, which setAxis() ignores.
    switch (a) {
        case PadAxis::LeftX: return SDL_CONTROLLER_AXIS_LEFTX;
        case PadAxis::LeftY: return SDL_CONTROLLER_AXIS_LEFTY;
        case PadAxis::RightX: return SDL_CONTROLLER_AXIS_RIGHTX;
        case PadAxis::RightY: return SDL_CONTROLLER_AXIS_RIGHTY;
        case PadAxis::TriggerLeft: return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        case PadAxis::TriggerRight: return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        case PadAxis::Count: break;
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

// The raw device value: sticks have y down, as the hardware reports it (the
// backend flips it back); a trigger spans the device's whole range, which
// SDL's mapping turns into 0 at rest and full at the end.
Sint16 rawValue(PadAxis a, float v) {
    // Clamping would let a NaN through, and it has no meaningful integer value, so anything not
    // finite counts as rest.
    if (!std::isfinite(v)) v = 0.0f;
    double raw = 0.0;
    if (a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight) {
        // A trigger at 0 gives -32768 and at 1 gives 32767, so a raw 0 would mean half pulled.
        raw = -32768.0 + static_cast<double>(std::clamp(v, 0.0f, 1.0f)) * 65535.0;
    } else {
        // A stick pushed fully up, 1, is sent as -32767.
        if (a == PadAxis::LeftY || a == PadAxis::RightY) v = -v;
        raw = static_cast<double>(std::clamp(v, -1.0f, 1.0f)) * 32767.0;
    }
    return static_cast<Sint16>(std::clamp(std::lround(raw), -32768L, 32767L));
}

// The button a key line of the script presses, or -1: only "joystick button
// N" and pad 0's own "joystick 1 button N".
int scriptButton(KeyCode key) {
    int button = joystickButtonOf(key);
    if (button < 0) return -1;
    // A negative slot is a key that names no pad, which pad 0 may answer.
    int slot = padSlotOf(key);
    return slot < 0 || slot == 0 ? button : -1;
}

// Returns an empty string when the pad can play the event, else the reason without a line number,
// which scriptProblem() adds.
std::string whyNot(const InputEvent& e) {
    switch (e.type) {
        case Type::PadConnected:
        case Type::PadDisconnected:
        case Type::PadAxisMoved:
            return e.id == 0 ? std::string() : "a virtual pad plays pad 0 only, not pad " + std::to_string(e.id);
        case Type::KeyDown:
        case Type::KeyUp:
            if (scriptButton(e.key) >= 0) return {};
            // Reached for a button of another pad, which gets its own message, apart from keys
            // that are not pad buttons at all.
            if (joystickButtonOf(e.key) >= 0)
                return "a virtual pad plays pad 0 only (\"joystick 1 button N\" or \"joystick button N\"), not '" +
                       keyCodeName(e.key) + "'";
            return "a virtual pad presses only pad buttons (\"joystick button N\"), not '" + keyCodeName(e.key) + "'";
        default:
            return "a virtual pad plays only pad lines (padaxis, pad, keydown/keyup of a joystick button)";
    }
}

}  // namespace

std::string SdlVirtualPad::scriptProblem(const InputScript& script) {
    for (const InputScript::Step& s : script.steps)
        if (std::string why = whyNot(s.event); !why.empty()) return "line " + std::to_string(s.line) + ": " + why;
    return {};
}

std::string SdlVirtualPad::nameIn(const InputScript& script) {
    for (const InputScript::Step& s : script.steps) {
        // Relies on the steps being sorted by frame, as step() does too: nothing after this one
        // can belong to frame 0.
        if (s.frame > 0) break;
        if (s.event.type == Type::PadConnected && s.event.id == 0 && !s.event.text.empty()) return s.event.text;
    }
    return kDefaultName;
}

SdlVirtualPad::SdlVirtualPad() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failure here is only remembered; plugIn() reports it when a pad is asked for.
    ready_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!ready_) log::warn("Input: no joystick layer for a virtual pad: {}", SDL_GetError());
}

SdlVirtualPad::~SdlVirtualPad() {
    // The hook calls step() on this object, so it is removed before anything is torn down. The pad
    // must then leave while the joystick layer is still running.
    if (engine_) engine_->removeHook(hook_);
    unplug();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

bool SdlVirtualPad::plugIn(const std::string& name, std::string* error) {
    if (joystick_) return true;
    // Failures past this point take one path: the reason goes to the caller if wanted, to the log
    // in any case, and false comes back.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        log::warn("Input: {}", why);
        return false;
    };
    if (!ready_) return fail("SDL's joystick layer did not start");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();  // SDL keeps a copy
    // SDL hands this pointer back to the rumble callback, so the object must stay at its address
    // while plugged in; copying is disabled.
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
        static_cast<SdlVirtualPad*>(self)->motors_.push_back({low, high});
        return 0;
    };
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return fail(std::string("could not attach a virtual pad: ") + SDL_GetError());
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) {
        std::string why = std::string("could not open the virtual pad: ") + SDL_GetError();
        // The device is already attached by now, so it is taken out again rather than left behind
        // with nobody driving it.
        SDL_JoystickDetachVirtual(index);
        return fail(why);
    }
    instance_ = SDL_JoystickInstanceID(joystick_);
    // Needed because triggers rest at the bottom of the raw range, not at 0.
    setAtRest();
    log::info("Input: virtual pad \"{}\" plugged in", name);
    return true;
}

void SdlVirtualPad::unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    // Cleared at once, so pluggedIn() and the setters see the pad as gone.
    joystick_ = nullptr;
    // Device indices shift as pads come and go; the instance id does not.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
            // Detaching shifts the indices after this one, so the search ends here.
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    instance_ = -1;
}

void SdlVirtualPad::setAtRest() {
    for (int a = 0; a < kPadAxes; ++a) setAxis(static_cast<PadAxis>(a), 0.0f);
    for (int b = 0; b < kJoystickButtons; ++b) setButton(b, false);
}

void SdlVirtualPad::setAxis(PadAxis axis, float value) {
    SDL_GameControllerAxis a = sdlAxis(axis);
    if (!joystick_ || a == SDL_CONTROLLER_AXIS_INVALID) return;
    SDL_JoystickSetVirtualAxis(joystick_, a, rawValue(axis, value));
}

void SdlVirtualPad::setButton(int button, bool down) {
    // The range check also guards the table lookup below, which turns the game's number into
    // SDL's: 4 presses the left shoulder.
    if (!joystick_ || button < 0 || button >= kJoystickButtons) return;
    SDL_JoystickSetVirtualButton(joystick_, kSdlPadButtons[static_cast<size_t>(button)], down ? 1 : 0);
}

// Only the script position starts afresh. The device is left as it is, so a button held by an
// earlier script stays down until something releases it.
void SdlVirtualPad::play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    frame_ = 0;
    playing_ = true;
}

// Lines due on the same frame are applied together in script order. With steps at frames 0, 0 and
// 3 and a length of 10, the first call applies two, the fourth applies the last, and playing ends
// with the tenth.
void SdlVirtualPad::step() {
    if (!playing_) return;
    while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame_) apply(script_.steps[next_++].event);
    ++frame_;
    // Both conditions are needed: a script may run on quietly after its last line, or hold lines
    // beyond its stated length.
    if (next_ >= script_.steps.size() && frame_ >= script_.frames) playing_ = false;
}

void SdlVirtualPad::apply(const InputEvent& e) {
    // Skipping here means the cases below meet only pad 0 and buttons that scriptButton() accepts.
    if (!whyNot(e).empty()) return;
    switch (e.type) {
        case Type::PadConnected: plugIn(e.text.empty() ? std::string(kDefaultName) : e.text); break;
        case Type::PadDisconnected: unplug(); break;
        case Type::PadAxisMoved: setAxis(e.axis, e.value); break;
        case Type::KeyDown:
        case Type::KeyUp: setButton(scriptButton(e.key), e.type == Type::KeyDown); break;
        default: break;
    }
}

void SdlVirtualPad::playAlong(Engine& engine) {
    // Dropping the earlier hook keeps a second call from advancing the script twice a frame.
    if (engine_) engine_->removeHook(hook_);
    engine_ = &engine;
    hook_ = engine.addHook(FrameHook::Input, [this] { step(); });
}

}  // namespace vk
