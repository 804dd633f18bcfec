/*
 * Stateless colour helpers: the alpha setters write straight to the given button or renderer,
 * while the other two return a new colour and leave their input alone.
 */
#include "visuals/ColorUtil.h"

#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void ColorUtil::setButtonAlpha(vk::ui::Button& button, float alpha) {
    vk::ui::Graphic* image = button.targetGraphic.get();
    // A button without a target graphic falls back to the image on its own object; with neither,
    // only the text fades.
    if (!image) image = button.gameObject().getComponent<vk::ui::Image>();
    if (image) image->color.a = alpha;
    if (vk::ui::Text* text = button.gameObject().getComponentInChildren<vk::ui::Text>(true)) text->color.a = alpha;
}

void ColorUtil::setRendererAlpha(vk::Renderer& renderer, float alpha) { renderer.material()->color.a = alpha; }

vk::Color ColorUtil::ChangeColorBrightness(const vk::Color& color, float factor) {
    vk::Color c = color;
    // A channel of 0.8 at factor -0.25 becomes 0.8 × 0.75 = 0.6; one of 0.2 at factor 0.5 becomes
    // 0.2 + 0.8 × 0.5 = 0.6.
    if (factor < 0.0f) {
        const float k = 1.0f + factor;
        c.r *= k;
        c.g *= k;
        c.b *= k;
    } else {
        c.r += (1.0f - c.r) * factor;
        c.g += (1.0f - c.g) * factor;
        c.b += (1.0f - c.b) * factor;
    }
    return c;
}

vk::Color ColorUtil::FromArgb(int alpha, int red, int green, int blue) {
    auto channel = [](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
    return {channel(red), channel(green), channel(blue), channel(alpha)};
}
