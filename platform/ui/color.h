// Colours of the UI: straight (not premultiplied) RGBA in 0..1, and the
// 8-bit form the draw lists carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vk::ui {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

// Clamps each channel to 0..1 and rounds to the nearest 8-bit value.
Color32 toColor32(const Color& c);
Color fromColor32(const Color32& c);
Color lerp(const Color& a, const Color& b, float t);

// "#rrggbb", "#rrggbbaa" (case-insensitive hex) or one of the names rich
// text knows (black, blue, brown, cyan, darkblue, green, grey, lightblue,
// lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal,
// white, yellow). Anything else gives nothing.
std::optional<Color32> parseColor(std::string_view text);

}  // namespace vk::ui
