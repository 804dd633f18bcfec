// The renderer shares the UI's colour type: straight RGBA floats in 0..1.
// Materials, lights and particles all speak it, so game code that fades a
// button and a renderer with the same value needs no conversions.
#pragma once

#include "platform/ui/color.h"

namespace vk {

using Color = ui::Color;

inline Color rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
// 0xRRGGBB, for palettes written as hex.
inline Color hexColor(unsigned rgbHex, float a = 1.0f) {
    return {static_cast<float>((rgbHex >> 16) & 0xff) / 255.0f, static_cast<float>((rgbHex >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgbHex & 0xff) / 255.0f, a};
}

}  // namespace vk
