/*
 * Converts key codes to and from names and button numbers, using arithmetic on the enum's
 * declaration order plus a table for keys whose names follow no pattern. Incoming text is
 * normalised, then tried as a letter or digit, against the table, and last as a numbered mouse or
 * joystick name. Numbers parsed there go through the range-checked builders, so a bad one ends as
 * KeyCode::None. Naming a code goes the other way, and the name of a real key parses back to the
 * same code.
 */
#include "platform/input/key_code.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace vk {

namespace {

// These bases rely on the enum keeping mouse, any-pad and per-pad codes as adjacent blocks in that
// order; the range tests below use the start of one block as the end of the block before it.
constexpr int kFirstJoystick = static_cast<int>(KeyCode::JoystickButton0);
constexpr int kFirstPad = static_cast<int>(KeyCode::Joystick1Button0);
constexpr int kFirstMouse = static_cast<int>(KeyCode::Mouse0);

// Names must be lower case with no outer spaces, because lookups compare them with normalised
// text. The table serves both directions, so each code and each name should appear once.
struct Named {
    KeyCode code;
    const char* name;
};

// Everything below the mouse buttons has a fixed name; letters and digits
// are spelt by the code that builds this table's lookups.
constexpr std::array kNamed = {
    Named{KeyCode::F1, "f1"}, Named{KeyCode::F2, "f2"}, Named{KeyCode::F3, "f3"},
    Named{KeyCode::F4, "f4"}, Named{KeyCode::F5, "f5"}, Named{KeyCode::F6, "f6"},
    Named{KeyCode::F7, "f7"}, Named{KeyCode::F8, "f8"}, Named{KeyCode::F9, "f9"},
    Named{KeyCode::F10, "f10"}, Named{KeyCode::F11, "f11"}, Named{KeyCode::F12, "f12"},
    Named{KeyCode::UpArrow, "up"}, Named{KeyCode::DownArrow, "down"},
    Named{KeyCode::LeftArrow, "left"}, Named{KeyCode::RightArrow, "right"},
    Named{KeyCode::Space, "space"}, Named{KeyCode::Return, "return"},
    Named{KeyCode::Escape, "escape"}, Named{KeyCode::Tab, "tab"},
    Named{KeyCode::Backspace, "backspace"}, Named{KeyCode::Delete, "delete"},
    Named{KeyCode::Insert, "insert"}, Named{KeyCode::Home, "home"}, Named{KeyCode::End, "end"},
    Named{KeyCode::PageUp, "page up"}, Named{KeyCode::PageDown, "page down"},
    Named{KeyCode::LeftShift, "left shift"}, Named{KeyCode::RightShift, "right shift"},
    Named{KeyCode::LeftControl, "left ctrl"}, Named{KeyCode::RightControl, "right ctrl"},
    Named{KeyCode::LeftAlt, "left alt"}, Named{KeyCode::RightAlt, "right alt"},
    Named{KeyCode::LeftCommand, "left cmd"}, Named{KeyCode::RightCommand, "right cmd"},
    Named{KeyCode::Minus, "-"}, Named{KeyCode::Equals, "="},
    Named{KeyCode::LeftBracket, "["}, Named{KeyCode::RightBracket, "]"},
    Named{KeyCode::Backslash, "\\"}, Named{KeyCode::Semicolon, ";"},
    Named{KeyCode::Quote, "'"}, Named{KeyCode::Comma, ","}, Named{KeyCode::Period, "."},
    Named{KeyCode::Slash, "/"}, Named{KeyCode::BackQuote, "`"},
    Named{KeyCode::CapsLock, "caps lock"}, Named{KeyCode::Pause, "pause"},
    Named{KeyCode::Print, "print screen"},
    Named{KeyCode::Keypad0, "[0]"}, Named{KeyCode::Keypad1, "[1]"}, Named{KeyCode::Keypad2, "[2]"},
    Named{KeyCode::Keypad3, "[3]"}, Named{KeyCode::Keypad4, "[4]"}, Named{KeyCode::Keypad5, "[5]"},
    Named{KeyCode::Keypad6, "[6]"}, Named{KeyCode::Keypad7, "[7]"}, Named{KeyCode::Keypad8, "[8]"},
    Named{KeyCode::Keypad9, "[9]"}, Named{KeyCode::KeypadEnter, "enter"},
    Named{KeyCode::KeypadPlus, "[+]"}, Named{KeyCode::KeypadMinus, "[-]"},
    Named{KeyCode::KeypadMultiply, "[*]"}, Named{KeyCode::KeypadDivide, "[/]"},
    Named{KeyCode::KeypadPeriod, "[.]"},
};

// Trims both ends and lowers the case, but leaves inner spaces alone: " Left Ctrl " becomes "left
// ctrl", while two spaces between the words would match nothing. The unsigned char casts matter
// because the cctype functions are undefined for negative char values.
std::string normalise(std::string_view name) {
    size_t b = 0, e = name.size();
    while (b < e && std::isspace(static_cast<unsigned char>(name[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1]))) --e;
    std::string out;
    out.reserve(e - b);
    for (size_t i = b; i < e; ++i) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(name[i]))));
    return out;
}

// Parses a whole non-negative decimal number; -1 when `text` is anything else.
int wholeNumber(std::string_view text) {
    // Three digits are ample for button and pad numbers and can't overflow an int.
    if (text.empty() || text.size() > 3) return -1;
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character it can't use, so "6x" is caught only by
    // checking that the end was reached.
    if (ec != std::errc() || p != text.data() + text.size()) return -1;
    return v;
}

// substr clamps its length, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

KeyCode joystickButton(int button) {
    if (button < 0 || button >= kJoystickButtons) return KeyCode::None;
    return static_cast<KeyCode>(kFirstJoystick + button);
}

// Each slot owns a run of kJoystickButtons codes: slot 1, button 0 lies 20 past kFirstPad. Both
// arguments are checked, since button 20 of slot 0 would otherwise alias button 0 of slot 1.
KeyCode padButton(int padSlot, int button) {
    if (padSlot < 0 || padSlot >= kMaxPads || button < 0 || button >= kJoystickButtons) return KeyCode::None;
    return static_cast<KeyCode>(kFirstPad + padSlot * kJoystickButtons + button);
}

KeyCode mouseButton(int button) {
    if (button < 0 || button >= kMouseButtons) return KeyCode::None;
    return static_cast<KeyCode>(kFirstMouse + button);
}

// Codes of the any-pad block give -1 too, as they belong to no single slot.
int padSlotOf(KeyCode code) {
    int c = static_cast<int>(code);
    if (c < kFirstPad || c >= kKeyCodeCount) return -1;
    return (c - kFirstPad) / kJoystickButtons;
}

// Undoes both builders: an offset of 25 in the per-pad block is button 5 (of slot 1), and the
// any-pad block needs only its base subtracted.
int joystickButtonOf(KeyCode code) {
    int c = static_cast<int>(code);
    if (c >= kFirstPad && c < kKeyCodeCount) return (c - kFirstPad) % kJoystickButtons;
    if (c >= kFirstJoystick && c < kFirstPad) return c - kFirstJoystick;
    return -1;
}

KeyCode keyCodeFromName(std::string_view raw) {
    std::string name = normalise(raw);
    // Other single characters, such as "-" or "[", fall through to the table.
    if (name.size() == 1) {
        char ch = name[0];
        if (ch >= 'a' && ch <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (ch - 'a'));
        if (ch >= '0' && ch <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (ch - '0'));
    }
    for (const Named& n : kNamed)
        if (name == n.name) return n.code;
    std::string_view s = name;
    if (startsWith(s, "mouse ")) return mouseButton(wholeNumber(s.substr(6)));
    // Has to come before the "joystick " test, which also matches this text but expects a pad
    // number first and would return None.
    if (startsWith(s, "joystick button ")) return joystickButton(wholeNumber(s.substr(16)));
    if (startsWith(s, "joystick ")) {
        std::string_view rest = s.substr(9);
        size_t space = rest.find(' ');
        // For "joystick 2 button 0", rest is "2 button 0" and space is 1; the 8 skipped below is
        // the length of " button ".
        if (space == std::string_view::npos || !startsWith(rest.substr(space), " button ")) return KeyCode::None;
        int pad = wholeNumber(rest.substr(0, space));
        int button = wholeNumber(rest.substr(space + 8));
        // Names count pads from 1 and slots from 0, so "joystick 2 button 0" becomes padButton(1,
        // 0).
        if (pad < 1) return KeyCode::None;
        return padButton(pad - 1, button);
    }
    return KeyCode::None;
}

// Letters and digits are computed first because the table lacks them. KeyCode::None and values
// past the last pad button give "none", which keyCodeFromName turns back into KeyCode::None.
std::string keyCodeName(KeyCode code) {
    int c = static_cast<int>(code);
    if (code >= KeyCode::A && code <= KeyCode::Z) return std::string(1, static_cast<char>('a' + (c - static_cast<int>(KeyCode::A))));
    if (code >= KeyCode::Alpha0 && code <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + (c - static_cast<int>(KeyCode::Alpha0))));
    for (const Named& n : kNamed)
        if (n.code == code) return n.name;
    if (c >= kFirstMouse && c < kFirstJoystick) return "mouse " + std::to_string(c - kFirstMouse);
    if (c >= kFirstJoystick && c < kFirstPad) return "joystick button " + std::to_string(c - kFirstJoystick);
    if (c >= kFirstPad && c < kKeyCodeCount)
        return "joystick " + std::to_string(padSlotOf(code) + 1) + " button " + std::to_string(joystickButtonOf(code));
    return "none";
}

}  // namespace vk
