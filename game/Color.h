// A colour as the renderer and the UI take it: red, green, blue and alpha in 0..1.
#pragma once

struct Color {
    float r, g, b, a;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};
