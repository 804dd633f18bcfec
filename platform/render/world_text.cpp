/*
 * Turns a string into textured quads in the object's local space and measures their extent in the
 * world. worldBounds() lays the text out afresh through layoutQuads() on each call, so the bounds
 * follow the public fields without any cached state.
 */
#include "platform/render/world_text.h"

#include <algorithm>
#include <utility>

#include "platform/core/transform.h"

namespace vk {

namespace {
// Glyphs are rasterised at this size and scaled into the world.
constexpr float kGlyphPixels = 48.0f;
}  // namespace

ImageStore::Id WorldText::layoutQuads(std::vector<Quad>& out) const {
    out.clear();
    ui::Font* font = ui::Font::builtin();
    if (text.empty() || !font) return ImageStore::kWhite;
    ui::TextLayoutOptions options;
    options.alignment = anchor;
    ui::TextLayout layout = font->layout(text, kGlyphPixels, bold, options);
    // Pixels to world units: with a line height of 60 pixels and characterSize 0.5, s is 1/120, so
    // a 48-pixel glyph is 0.4 units tall. The floor of 1 prevents a division by zero.
    float s = characterSize / std::max(font->lineHeight(kGlyphPixels, bold), 1.0f);
    for (const ui::GlyphQuad& g : layout.quads) {
        Color c = ui::fromColor32(g.color) * color;
        out.push_back({g.x0 * s, g.y0 * s, g.x1 * s, g.y1 * s, g.u0, g.v0, g.u1, g.v1, c});
    }
    return layout.atlas;
}

bool WorldText::worldBounds(Bounds& out) const {
    std::vector<Quad> quads;
    layoutQuads(quads);
    const Transform& t = transform();
    bool first = true;
    // All four corners are transformed, since under rotation any of them can be the outermost.
    // Without quads, first stays true and the result is false.
    for (const Quad& q : quads)
        for (auto [x, y] : {std::pair{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}})
            growBounds(out, first, t.transformPoint({x, y, 0.0f}));
    return !first;
}

}  // namespace vk
