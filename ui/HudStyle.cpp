/*
 * Paints the HUD's sprites in memory and assembles its basic widgets. The sprite makers share one
 * pattern: look the name up in the global image store and return a known id, or paint an RGBA
 * buffer and add it under that name, so later calls skip the painting. Disc, ring and heart are
 * white with their shape in the alpha channel, which leaves the tint to the image colour. The
 * widget builders add components to scene objects and return references for callers to configure
 * further.
 */
#include "ui/HudStyle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace ui::style {

namespace {

constexpr int kSpriteSize = 128;

// Coverage of a pixel centre at distance d from the centre for an edge at
// radius r, smoothed over one pixel so round shapes do not look jagged.
float edge(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

// inner is the hole's radius as a fraction of the outer one; 0 gives a full disc. The name alone
// is the cache key, so a different inner needs a different name.
vk::ImageStore::Id makeRound(const char* name, float inner) {
    vk::ImageStore& store = vk::ImageStore::global();
    vk::ImageStore::Id known = store.find(name);
    // An id of -1 is how find reports a name that is not in the store.
    if (known != static_cast<vk::ImageStore::Id>(-1)) return known;
    vk::Image img;
    img.width = img.height = kSpriteSize;
    img.name = name;
    img.rgba.resize(static_cast<size_t>(kSpriteSize) * kSpriteSize * 4);
    const float c = kSpriteSize * 0.5f;
    // The centre is 64 and the outer radius 63, which keeps the soft rim inside the picture.
    const float outer = c - 1.0f;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            float a = edge(d, outer);
            // Cuts out the hole. For the ring the inner radius is 63 * 0.88 = 55.44, leaving a
            // band about 7.6 pixels wide.
            if (inner > 0.0f) a *= 1.0f - edge(d, outer * inner);
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kSpriteSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return store.add(std::move(img));
}

}  // namespace

vk::ImageStore::Id disc() { return makeRound("hud/disc", 0.0f); }
vk::ImageStore::Id ring() { return makeRound("hud/ring", 0.88f); }

vk::ImageStore::Id heart() {
    vk::ImageStore& store = vk::ImageStore::global();
    vk::ImageStore::Id known = store.find("hud/heart");
    if (known != static_cast<vk::ImageStore::Id>(-1)) return known;
    vk::Image img;
    img.width = img.height = kSpriteSize;
    img.name = "hud/heart";
    img.rgba.resize(static_cast<size_t>(kSpriteSize) * kSpriteSize * 4);
    // Supersampled inside test of (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, rows bottom to top.
    constexpr int kSamples = 4;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Maps the picture to the curve's coordinates: u runs from -1.3 to 1.3 and v
                    // from -1.17 at the bottom to 1.43 at the top.
                    float u = ((x + (sx + 0.5f) / kSamples) / kSpriteSize - 0.5f) * 2.6f;
                    float v = ((y + (sy + 0.5f) / kSamples) / kSpriteSize - 0.45f) * 2.6f;
                    float a = u * u + v * v - 1.0f;
                    if (a * a * a - u * u * v * v * v <= 0.0f) ++inside;
                }
            }
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kSpriteSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Alpha is the share of the 16 samples inside: 8 of them give 8 * 255 / 16 = 127.
            // Multiplying first keeps the integer division from losing partial coverage.
            p[3] = static_cast<uint8_t>(inside * 255 / (kSamples * kSamples));
        }
    }
    return store.add(std::move(img));
}

// The colours are not part of the cache key: a known name returns its first gradient even when top
// or bottom differ, so each colour pair needs its own name.
vk::ImageStore::Id gradient(const std::string& name, vk::ui::Color top, vk::ui::Color bottom) {
    vk::ImageStore& store = vk::ImageStore::global();
    vk::ImageStore::Id known = store.find(name);
    if (known != static_cast<vk::ImageStore::Id>(-1)) return known;
    constexpr int kHeight = 64;
    vk::Image img;
    img.width = 2;
    img.height = kHeight;
    img.name = name;
    img.rgba.resize(static_cast<size_t>(img.width) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        // Row 0 is the bottom. Dividing by 63 instead of 64 makes the last row exactly the top
        // colour.
        vk::ui::Color c = vk::ui::lerp(bottom, top, static_cast<float>(y) / (kHeight - 1));
        vk::ui::Color32 c32 = vk::ui::toColor32(c);
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            p[0] = c32.r;
            p[1] = c32.g;
            p[2] = c32.b;
            p[3] = c32.a;
        }
    }
    return store.add(std::move(img));
}

vk::ui::Font* font() { return vk::ui::Font::builtin(); }

vk::GameObject& element(vk::Scene& scene, vk::GameObject& parent, const std::string& name, vk::Vec2 anchor,
                        vk::Vec2 pivot, vk::Vec2 position, vk::Vec2 size) {
    vk::GameObject& go = scene.createObject(name, &parent.transform());
    auto* rt = go.addComponent<vk::ui::RectTransform>();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the element's
    // real size.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

vk::GameObject& fill(vk::Scene& scene, vk::GameObject& parent, const std::string& name) {
    vk::GameObject& go = scene.createObject(name, &parent.transform());
    go.addComponent<vk::ui::RectTransform>()->stretch();
    return go;
}

vk::ui::Image& image(vk::GameObject& go, vk::ui::Color color, vk::ImageStore::Id sprite) {
    auto* img = go.addComponent<vk::ui::Image>();
    img->color = color;
    img->sprite = sprite;
    return *img;
}

vk::ui::Text& text(vk::GameObject& go, const std::string& s, float size, vk::ui::TextAnchor alignment,
                   vk::ui::Color color, bool bold) {
    auto* t = go.addComponent<vk::ui::Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    t->bold = bold;
    t->richText = false;  // game texts are shown as they are
    t->horizontalOverflow = vk::ui::Text::HorizontalOverflow::Overflow;
    t->verticalOverflow = vk::ui::Text::VerticalOverflow::Overflow;
    t->font = font();
    return *t;
}

vk::GameObject& screenCanvas(vk::Scene& scene, const std::string& name, int sortingOrder) {
    vk::GameObject& root = scene.createObject(name);
    root.addComponent<vk::ui::RectTransform>();
    root.addComponent<vk::ui::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = root.addComponent<vk::ui::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    // Gives width and height equal weight when the screen's shape differs from the reference.
    scaler->matchWidthOrHeight = 0.5f;
    return root;
}

vk::ui::Button& captionButton(vk::Scene& scene, vk::GameObject& parent, const std::string& name, vk::Vec2 anchor,
                              vk::Vec2 position, vk::Vec2 size, const std::string& caption, vk::ui::Color colour,
                              vk::ImageStore::Id sprite) {
    vk::GameObject& go = element(scene, parent, name, anchor, {0.5f, 0.5f}, position, size);
    image(go, colour, sprite);
    // The caption is 0.42 of the height, so a button 50 high gets text of size 21.
    text(fill(scene, go, "Caption"), caption, size.y * 0.42f, vk::ui::TextAnchor::MiddleCenter);
    return *go.addComponent<vk::ui::Button>();
}

}  // namespace ui::style
