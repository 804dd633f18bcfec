// Colour helpers shared by the interface and the world: fading a button or
// a renderer, brightening or darkening a colour, and colours from bytes.
#pragma once

#include "platform/render/color.h"

namespace vk {
class Renderer;
namespace ui {
class Button;
}
}  // namespace vk

class ColorUtil {
public:
    // The button's image and the text on it take the alpha; their hues stay.
    static void setButtonAlpha(vk::ui::Button& button, float alpha);
    // The renderer's own material takes the alpha (a shared one is copied
    // first, so the others that use it keep theirs).
    static void setRendererAlpha(vk::Renderer& renderer, float alpha);
    // factor ≥ 0 moves each channel that share of the way towards white;
    // below 0 scales each channel by 1 + factor (−1 gives black). Alpha is kept.
    static vk::Color ChangeColorBrightness(const vk::Color& color, float factor);
    // Bytes 0..255 (values outside are clamped) to a colour.
    static vk::Color FromArgb(int alpha, int red, int green, int blue);
};
