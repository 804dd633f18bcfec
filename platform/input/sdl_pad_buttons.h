// The order of the game's pad button numbers ("joystick button N") in SDL's
// game-controller buttons: 0 A, 1 B, 2 X, 3 Y, 4 left shoulder, 5 right
// shoulder, 6 back, 7 start, 8/9 stick clicks, 10 guide, 11-14 d-pad up,
// down, left, right, 15 misc, 16-19 paddles. The SDL backend reads pads
// through it and the virtual pad presses through it, so the two can never
// disagree. Include only from sources that use SDL.
#pragma once

#include <SDL.h>

#include <array>

#include "platform/input/key_code.h"

namespace vk {

inline constexpr std::array<SDL_GameControllerButton, kJoystickButtons> kSdlPadButtons = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,      SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_MISC1,      SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,    SDL_CONTROLLER_BUTTON_PADDLE4,
};

// The game's number of an SDL controller button; -1 for one it has none for.
inline int sdlPadButtonNumber(int sdlButton) {
    for (size_t i = 0; i < kSdlPadButtons.size(); ++i)
        if (kSdlPadButtons[i] == sdlButton) return static_cast<int>(i);
    return -1;
}

}  // namespace vk
