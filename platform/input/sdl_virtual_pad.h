// A gamepad made in software: one controller attached to SDL's joystick
// layer as a virtual device, which SDL then reports like a pad plugged in
// (a device-added event, axis and button events, the SDL_GameController
// calls). It plays the pad lines of an input script into that device frame
// by frame, so a window run can be played with a pad on a machine that has
// none; the SDL input backend and everything above it cannot tell it from a
// real one.
//
// The script's pad is pad 0: "padaxis 0 ...", "pad 0 connect NAME" and
// "pad 0 disconnect" (plug it in and out), and keydown/keyup of "joystick
// button N" or "joystick 1 button N". scriptProblem() names any other line.
//
// Timing: step() sets the device to one script frame. SDL turns the change
// into events when the window next pumps them, at the start of the next
// frame, so the game reads frame F of the script on its frame F + 1, as it
// reads a real pad moved during frame F.
//
// Pad events reach the game even while its window is out of focus (SDL
// drops them otherwise, and a capture runs its frames unfocused): the
// script is the player, and it goes on playing. This holds for every pad
// for as long as a virtual pad lives.
//
// Its two motors do not shake anything: the strengths SDL sets them to are
// written down (motorLog), so tests can follow a vibration from the haptics
// service through SDL's rumble to the pad.
//
// It does NOT report a touchpad or sensors, or play more than one pad.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_script.h"

struct _SDL_Joystick;

namespace vk {

class Engine;

class SdlVirtualPad {
public:
    static constexpr const char* kDefaultName = "Virtual Controller";

    // Empty when a virtual pad can play every step of `script`, else one
    // line, "line N: why", for the first step it cannot.
    static std::string scriptProblem(const InputScript& script);
    // The name a "pad 0 connect" line gives the pad on the script's first
    // frame, else kDefaultName.
    static std::string nameIn(const InputScript& script);

    SdlVirtualPad();
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    // Plugs the pad in, at rest; false (and `error` says why) when SDL
    // cannot attach it. Plugging in a pad that is in does nothing.
    bool plugIn(const std::string& name = kDefaultName, std::string* error = nullptr);
    void unplug();
    bool pluggedIn() const { return joystick_ != nullptr; }

    // Plays `script` from the next step() on, replacing one still playing.
    // Lines scriptProblem() names are skipped.
    void play(InputScript script);
    bool playing() const { return playing_; }
    // Sets the device to the script's next frame.
    void step();
    // Calls step() once a frame, at the engine's input point, until this
    // pad dies (the engine must outlive it).
    void playAlong(Engine& engine);

    // Direct control, for tools and tests: a stick in [-1, 1] (up and right
    // positive, as InputEvent has it), a trigger in [0, 1]; buttons by the
    // game's number. Ignored while unplugged.
    void setAxis(PadAxis axis, float value);
    void setButton(int button, bool down);

    // Every setting SDL gave the motors, in order, 0..65535 each; (0, 0)
    // when SDL stops a rumble whose time is up. SDL only passes on changes.
    struct MotorSetting {
        uint16_t lowFrequency, highFrequency;
    };
    const std::vector<MotorSetting>& motorLog() const { return motors_; }

private:
    void apply(const InputEvent& event);
    void setAtRest();

    bool ready_ = false;
    _SDL_Joystick* joystick_ = nullptr;
    int instance_ = -1;
    InputScript script_;
    size_t next_ = 0;
    int frame_ = 0;
    bool playing_ = false;
    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<MotorSetting> motors_;
};

}  // namespace vk
