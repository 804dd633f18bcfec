// Text: a label drawn with a Font (the bundled one unless set), laid out in
// the element's rect. With richText the string may carry colour, bold and
// size tags (see rich_text.h). Overflow: horizontally the text wraps at the
// rect's width or runs past it; vertically lines that do not fit are dropped
// or drawn past the rect.
#pragma once

#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace vk::ui {

class Text final : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    std::string text;
    float fontSize = 14.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;
    // Null: the bundled font.
    Font* font = nullptr;

    Text() { raycastTarget = false; }

    // The layout for the current rect (cached while nothing changes).
    const TextLayout& layout();
    // Size of the text laid out without wrapping, in canvas units.
    float preferredWidth();
    float preferredHeight();

    void populate(UiMesh& mesh, const UiRect& rect, const Color& modulate) override;

private:
    struct Key {
        std::string text;
        float fontSize, lineSpacing, width, height;
        bool bold, richText, wrap, truncate;
        TextAnchor alignment;
        Color32 color;
        Font* font;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Font* activeFont() const;
    Key keyFor(const UiRect& rect) const;
    const TextLayout& layoutFor(const UiRect& rect);

    Key key_{};
    TextLayout layout_;
    bool hasLayout_ = false;
};

}  // namespace vk::ui
