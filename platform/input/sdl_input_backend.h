// The desktop backend on SDL2: keyboard (by physical key position), mouse,
// wheel, touch screens, text entry and gamepads through SDL's game-controller
// layer, opened and closed as they are plugged in and out (up to four).
//
// Events reach it one of two ways. With EventFeed::External the window
// backend hands it every SDL event it polls (listenTo, or handleEvent). With
// EventFeed::Own it takes only the input events out of SDL's queue itself,
// once a frame, and leaves window and quit events for whoever polls them;
// that is the mode to use while nothing feeds it.
//
// It does NOT scale positions to a UI resolution (positions are window pixels,
// origin bottom-left), map pads SDL has no controller mapping for, or keep
// touch ids across frames beyond a finger's contact.
#pragma once

#include <memory>
#include <vector>

#include "platform/input/input_backend.h"

union SDL_Event;

namespace vk {

class WindowBackend;

class SdlInputBackend final : public InputBackend {
public:
    enum class EventFeed { Own, External };

    explicit SdlInputBackend(EventFeed feed = EventFeed::Own);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void handleEvent(const SDL_Event& event);
    // Hears every event the window polls, until this backend dies (the
    // window must outlive it, as the engine that owns the window outlives
    // its input system).
    void listenTo(WindowBackend& window);

    void poll(std::vector<InputEvent>& out) override;
    void rumble(int slot, float lowFrequency, float highFrequency, int milliseconds) override;
    void setTextInput(bool active) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk
