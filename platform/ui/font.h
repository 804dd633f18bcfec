// Text for the UI and for world-space labels: a font family (regular and
// bold TrueType faces) rendered with FreeType. Glyphs are rasterised on
// demand, per face and pixel size, into one atlas image in the ImageStore
// (coverage in alpha, RGB white), so all text of a family draws from a
// single texture. Layout turns styled spans into positioned glyph quads in
// pixels (y up, origin at the bottom-left of the layout box) with texture
// coordinates into that atlas.
//
// The atlas grows (its image version moves on) when glyphs no longer fit;
// a growth changes the texture coordinates of every glyph, which is what
// atlasGeneration() counts: a layout made under an older generation must be
// redone before it is drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image_store.h"
#include "platform/ui/color.h"

namespace vk::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A piece of text in one style.
struct TextSpan {
    std::string text;  // UTF-8; '\n' breaks the line
    float size = 14.0f;  // pixels per em
    bool bold = false;
    Color32 color;
};

struct TextLayoutOptions {
    // The layout box. With width 0 lines are aligned on x = 0 (left, centred
    // on or ending at 0); with height 0 likewise on y = 0.
    float width = 0.0f;
    float height = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines wider than the box at spaces (inside a word when one word
    // alone is wider than the box).
    bool wrap = false;
    // Drop the lines that do not fit in the box's height entirely.
    bool truncate = false;
    float lineSpacing = 1.0f;
};

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, (x0, y0) bottom-left
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates of the same corners
    Color32 color;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0.0f;   // widest line, trailing spaces excluded
    float height = 0.0f;  // sum of the line heights of the laid-out lines
    int lineCount = 0;
    ImageStore::Id atlas = ImageStore::kWhite;
    uint64_t atlasGeneration = 0;
};

class Font {
public:
    // The bundled family, assets/Fonts/DejaVuSans(.ttf, -Bold.ttf), loaded
    // on first use. Null (logged) when the regular face is missing; a later
    // call tries again only if the assets folder has changed.
    static Font* builtin();
    // A family from two files; a missing bold face falls back to the regular
    // one. Null when the regular face cannot be loaded (logged).
    static std::unique_ptr<Font> load(const std::filesystem::path& regular, const std::filesystem::path& bold);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TextLayout layout(const std::vector<TextSpan>& spans, const TextLayoutOptions& options = {});
    TextLayout layout(std::string_view text, float size, bool bold = false, const TextLayoutOptions& options = {});

    // Distance between the baselines of two lines of this size, in pixels.
    float lineHeight(float size, bool bold = false);

    ImageStore::Id atlas();
    uint64_t atlasGeneration() const;
    // True when `layout` can be drawn as it is (its atlas coordinates still hold).
    bool current(const TextLayout& layout) const;
    // Counts atlas growths and resets of every font: when it moves while a
    // frame's text is being gathered, what was gathered before must be redone.
    static uint64_t atlasChanges();

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk::ui
