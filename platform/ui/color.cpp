/*
 * Converts UI colours between float channels and bytes, blends them and reads them from text.
 * parseColor takes text with a leading # as hex digits and looks up anything else in the table of
 * names.
 */
#include "platform/ui/color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vk::ui {

namespace {

// Clamping first keeps the cast in range. 0.5 becomes 127.5, which lround takes to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `a` is lowered, so `b` must already be in lower case.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// Names must be in lower case to be found. The array size has to match the entries: a spare
// element would hold an empty name, which empty text would then match.
constexpr std::array<std::pair<std::string_view, Color32>, 21> kNamed{{
    {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},       {"brown", {165, 42, 42, 255}},
    {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},   {"green", {0, 128, 0, 255}},
    {"grey", {128, 128, 128, 255}},   {"gray", {128, 128, 128, 255}},   {"lightblue", {173, 216, 230, 255}},
    {"lime", {0, 255, 0, 255}},       {"magenta", {255, 0, 255, 255}},  {"maroon", {128, 0, 0, 255}},
    {"navy", {0, 0, 128, 255}},       {"olive", {128, 128, 0, 255}},    {"orange", {255, 165, 0, 255}},
    {"purple", {128, 0, 128, 255}},   {"red", {255, 0, 0, 255}},        {"silver", {192, 192, 192, 255}},
    {"teal", {0, 128, 128, 255}},     {"white", {255, 255, 255, 255}},  {"yellow", {255, 255, 0, 255}},
}};

}  // namespace

Color32 toColor32(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color fromColor32(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Color lerp(const Color& a, const Color& b, float t) {
    // Unlike the tweens' mix, this stops at the ends: a t of 1.2 gives b.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color32> parseColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts opaque for the six-digit form, which never writes the fourth byte.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // In #ff8000 the pair 80 gives 8 * 16 + 0 = 128.
            bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    for (const auto& [name, colour] : kNamed)
        if (equalsNoCase(text, name)) return colour;
    return std::nullopt;
}

}  // namespace vk::ui
