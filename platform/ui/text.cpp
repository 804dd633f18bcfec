/*
 * Turns a label's string and style into glyph quads and writes them to a mesh. Drawing and
 * layout() both go through layoutFor, which keeps one layout with the key it was made from. The
 * preferred sizes are measured afresh and leave that cache alone.
 */
#include "platform/ui/text.h"

#include "platform/ui/rich_text.h"

namespace vk::ui {

Font* Text::activeFont() const { return font ? font : Font::builtin(); }

Text::Key Text::keyFor(const UiRect& rect) const {
    return Key{text,
               fontSize,
               lineSpacing,
               rect.width(),
               rect.height(),
               bold,
               richText,
               horizontalOverflow == HorizontalOverflow::Wrap,
               verticalOverflow == VerticalOverflow::Truncate,
               alignment,
               toColor32(color),
               activeFont()};
}

const TextLayout& Text::layoutFor(const UiRect& rect) {
    Key key = keyFor(rect);
    Font* f = key.font;
    // The key covers the label's own inputs, while f->current lets the font reject a layout it no
    // longer vouches for. With no font the empty layout is reused.
    if (hasLayout_ && key == key_ && (!f || f->current(layout_))) return layout_;
    // From here on read key_, since the string in key has been moved out.
    key_ = std::move(key);
    hasLayout_ = true;
    layout_ = TextLayout{};
    if (!f) return layout_;
    TextSpan base{std::string(), fontSize, bold, key_.color};
    TextLayoutOptions options;
    options.width = rect.width();
    options.height = rect.height();
    options.alignment = alignment;
    options.wrap = key_.wrap;
    options.truncate = key_.truncate;
    options.lineSpacing = lineSpacing;
    if (richText) {
        layout_ = f->layout(parseRichText(text, base), options);
    } else {
        base.text = text;
        layout_ = f->layout(std::vector<TextSpan>{base}, options);
    }
    return layout_;
}

const TextLayout& Text::layout() {
    const RectTransform* rt = rectTransform();
    return layoutFor(rt ? rt->rect() : UiRect{});
}

float Text::preferredWidth() {
    Font* f = activeFont();
    if (!f) return 0.0f;
    TextSpan base{richText ? std::string() : text, fontSize, bold, toColor32(color)};
    TextLayoutOptions options;
    options.lineSpacing = lineSpacing;
    return (richText ? f->layout(parseRichText(text, base), options) : f->layout({base}, options)).width;
}

float Text::preferredHeight() {
    Font* f = activeFont();
    if (!f) return 0.0f;
    const RectTransform* rt = rectTransform();
    TextSpan base{richText ? std::string() : text, fontSize, bold, toColor32(color)};
    TextLayoutOptions options;
    options.lineSpacing = lineSpacing;
    // When wrapping, the height depends on the width the rect has now, so settle the width before
    // asking for the height.
    options.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    options.width = rt ? rt->rect().width() : 0.0f;
    return (richText ? f->layout(parseRichText(text, base), options) : f->layout({base}, options)).height;
}

void Text::populate(UiMesh& mesh, const UiRect& rect, const Color& modulate) {
    const TextLayout& l = layoutFor(rect);
    if (l.quads.empty()) return;
    mesh.setImage(l.atlas, true);
    for (const GlyphQuad& q : l.quads) {
        // The tint and group alpha come in through modulate and are not part of the key, so fading
        // a label does not lay it out again.
        Color32 c = toColor32(fromColor32(q.color) * modulate);
        // Quads are placed from the rect's minimum corner: with xMin -50, an x0 of 10 lands at
        // -40.
        mesh.addQuad({rect.xMin + q.x0, rect.yMin + q.y0, rect.xMin + q.x1, rect.yMin + q.y1}, {q.u0, q.v0, q.u1, q.v1},
                     c);
    }
}

}  // namespace vk::ui
