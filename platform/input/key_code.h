// Key codes: keyboard keys by physical position (US names), mouse buttons and
// gamepad buttons, all in one range so that one bit set holds every "key"
// the game can ask about. Gamepad buttons come twice: "joystick button N"
// (held on any pad) and "joystick K button N" (pad slot K, 1-based).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

enum class KeyCode : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
    BackQuote, CapsLock, Pause, Print,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    JoystickButton0,
    // JoystickButton0 + n for n < kJoystickButtons, then pad slot k (0-based)
    // at Joystick1Button0 + k * kJoystickButtons + n.
    Joystick1Button0 = JoystickButton0 + 20,
    Count = Joystick1Button0 + 20 * 4,
};

inline constexpr int kJoystickButtons = 20;
inline constexpr int kMaxPads = 4;
inline constexpr int kMouseButtons = 7;
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Codes for computed ranges; out-of-range arguments give KeyCode::None.
KeyCode joystickButton(int button);
KeyCode padButton(int padSlot, int button);
KeyCode mouseButton(int button);

// The pad slot (0-based) of a one-pad button code, and the button number of
// any pad button code; -1 for other codes.
int padSlotOf(KeyCode code);
int joystickButtonOf(KeyCode code);

// "a", "1", "f1", "up", "space", "left ctrl", "mouse 0", "joystick button 6",
// "joystick 2 button 0", "[4]" for keypad keys. Lookup ignores case and
// surrounding spaces; unknown names give KeyCode::None.
KeyCode keyCodeFromName(std::string_view name);
std::string keyCodeName(KeyCode code);

}  // namespace vk
