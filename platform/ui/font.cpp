/*
 * Lays out text spans as textured quads, caching the glyphs FreeType draws in an atlas image held
 * by ImageStore. Font::layout first makes sure the stored atlas is still its own; tryLayout then
 * fetches glyphs, breaks lines, publishes the atlas and places the quads. If the atlas fills up on
 * the way, it is emptied and the layout runs once more. Growing or emptying the atlas raises the
 * generation, which is how earlier layouts are known to be stale.
 */
#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/core/resources.h"
#include "platform/log.h"
#include "platform/ui/utf8.h"

namespace vk::ui {

namespace {

// The width is fixed and only the height grows, by doubling from 256 up to 4096, so pixel
// positions already given out stay right.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 4096;
// Leaves an empty pixel to the right of and above a bitmap, so filtering at a quad's edge does not
// pick up its neighbour.
constexpr int kPadding = 1;
constexpr int kMinPixels = 1;
constexpr int kMaxPixels = 512;

// Shared by all fonts and raised with any font's generation, so one comparison tells whether some
// kept layout may be stale.
uint64_t gAtlasChanges = 0;

// Glyphs are cached by whole pixel size, so 13.6 and 14.2 both use 14. A size that is not finite
// also becomes 14.
int pixelSize(float size) {
    if (!std::isfinite(size)) return 14;
    return std::clamp(static_cast<int>(std::lround(size)), kMinPixels, kMaxPixels);
}

// Gives an empty result both for a file that cannot be opened and for an empty one; load treats
// the two alike.
std::vector<unsigned char> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Glyph {
    float advance = 0;
    int left = 0, top = 0;  // bitmap offset from the pen (top: above the baseline)
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // bottom-left of the bitmap in the atlas
};

struct Metrics {
    float ascender = 0, descender = 0, height = 0;  // descender positive, below the baseline
};

// One laid-out character before placement.
struct Item {
    // Points into Impl::glyphs. Adding glyphs keeps the address valid, but resetAtlas clears the
    // map and ends it.
    const Glyph* glyph;
    Color32 color;
    float x;  // pen position within its line
    bool space;
};

struct Line {
    size_t first = 0, last = 0;  // items [first, last)
    float width = 0;
    Metrics metrics;
};

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    // FreeType reads from these buffers for as long as the faces are open, so they must not be
    // changed or freed earlier.
    std::vector<unsigned char> data[2];
    std::string name;

    std::unordered_map<uint64_t, Glyph> glyphs;
    std::unordered_map<uint64_t, Metrics> metrics;
    Image atlasImage;
    ImageStore::Id atlasId = static_cast<ImageStore::Id>(-1);
    // The store's version after our own last write; a different one means the image was changed
    // elsewhere.
    uint64_t storedVersion = 0;
    bool dirty = false;
    // Raised whenever texture coordinates already handed out stop being right. Layouts carry a
    // copy for current() to compare.
    uint64_t generation = 1;
    // Bitmaps are packed in rows: the next free x, the bottom of the current row and the height of
    // its tallest bitmap so far.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;

    ~Impl() {
        // Faces must be closed before their library. The font data outlives both, as members are
        // destroyed after this body.
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }

    FT_Face face(bool bold) const { return faces[bold && faces[1] ? 1 : 0]; }

    // Bold takes bit 63, the pixel size starts at bit 32 and the character has the low 32 bits.
    // Sizes stop at 512, so the parts cannot overlap.
    static uint64_t key(bool bold, int pixels, uint32_t code) {
        return (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(pixels) << 32) | code;
    }

    // A face holds one size at a time, and bold may share the regular face, so this must run
    // before each load or metrics read.
    bool setSize(bool bold, int pixels) { return FT_Set_Pixel_Sizes(face(bold), 0, static_cast<FT_UInt>(pixels)) == 0; }

    const Metrics& metricsFor(bool bold, int pixels) {
        uint64_t k = key(bold, pixels, 0);
        auto it = metrics.find(k);
        if (it != metrics.end()) return it->second;
        Metrics m;
        if (setSize(bold, pixels)) {
            const FT_Size_Metrics& sm = face(bold)->size->metrics;
            // FreeType gives 26.6 fixed point, so 832 means 13 pixels. Its descender is negative
            // below the baseline, hence the sign change.
            m.ascender = static_cast<float>(sm.ascender) / 64.0f;
            m.descender = static_cast<float>(-sm.descender) / 64.0f;
            m.height = static_cast<float>(sm.height) / 64.0f;
        } else {
            m.ascender = pixels * 0.8f, m.descender = pixels * 0.2f, m.height = static_cast<float>(pixels);
        }
        return metrics.emplace(k, m).first->second;
    }

    // The atlas image lives in the shared store; when the store was cleared
    // behind our back (tests do) every cached glyph is stale.
    void ensureAtlas() {
        ImageStore& store = ImageStore::global();
        const Image* stored = store.get(atlasId);
        if (stored && stored->name == atlasImage.name && stored->version == storedVersion) return;
        resetAtlas(kAtlasStartHeight);
    }

    void resetAtlas(int height) {
        glyphs.clear();
        atlasImage.width = kAtlasWidth;
        atlasImage.height = height;
        atlasImage.rgba.assign(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
        // White with zero alpha: glyphs write only their alpha, so the quad's colour alone sets
        // the tint.
        for (size_t i = 0; i < atlasImage.rgba.size(); i += 4)
            atlasImage.rgba[i] = atlasImage.rgba[i + 1] = atlasImage.rgba[i + 2] = 255;
        shelfX = shelfY = shelfHeight = 0;
        ++generation;
        ++gAtlasChanges;
        ImageStore& store = ImageStore::global();
        const Image* stored = store.get(atlasId);
        // Keeps the id while the store still holds our image under it; otherwise the image is
        // added anew and gets a new id.
        if (stored && stored->name == atlasImage.name)
            store.update(atlasId, atlasImage);
        else
            atlasId = store.add(atlasImage);
        storedVersion = store.get(atlasId)->version;
        dirty = false;
    }

    // Rows keep their length, so the old pixels stay in place at the front and the new rows
    // follow. Coordinates in 0..1 do change: with the height going from 256 to 512, y 128 moves
    // from v 0.5 to 0.25, hence the new generation.
    void grow() {
        int height = atlasImage.height * 2;
        size_t oldSize = atlasImage.rgba.size();
        atlasImage.height = height;
        atlasImage.rgba.resize(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
        for (size_t i = oldSize; i < atlasImage.rgba.size(); i += 4)
            atlasImage.rgba[i] = atlasImage.rgba[i + 1] = atlasImage.rgba[i + 2] = 255;
        ++generation;
        ++gAtlasChanges;
        dirty = true;
    }

    // Finds room for a w x h bitmap; false when the atlas is full at its
    // largest size.
    bool place(int w, int h, int& x, int& y) {
        // Growing adds only height, so a bitmap wider than 1023 pixels can never fit.
        if (w + kPadding > kAtlasWidth) return false;
        if (shelfX + w + kPadding > kAtlasWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        // A shelf at y 250 with a bitmap 20 high needs 250 + 21 = 271 rows, so an atlas of 256
        // doubles once.
        while (shelfY + std::max(shelfHeight, h + kPadding) > atlasImage.height) {
            if (atlasImage.height >= kAtlasMaxHeight) return false;
            grow();
        }
        x = shelfX;
        y = shelfY;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return true;
    }

    // Null only when the atlas had to be emptied to make room (the caller
    // lays out again).
    const Glyph* glyph(bool bold, int pixels, char32_t code, bool& atlasReset) {
        uint64_t k = key(bold, pixels, static_cast<uint32_t>(code));
        auto it = glyphs.find(k);
        if (it != glyphs.end()) return &it->second;

        Glyph g;
        FT_Face f = face(bold);
        // If the size or the character fails to load, the empty glyph is still cached, with no
        // advance and no bitmap, so it is not tried again before the next reset.
        if (setSize(bold, pixels) &&
            FT_Load_Char(f, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            FT_GlyphSlot slot = f->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            if (g.width > 0 && g.height > 0) {
                if (!place(g.width, g.height, g.atlasX, g.atlasY)) {
                    log::warn("[Font] glyph atlas of {} is full; starting it afresh", name);
                    // Frees the glyphs the running layout points to, so that layout has to be
                    // abandoned; null tells it so.
                    resetAtlas(kAtlasMaxHeight);
                    atlasReset = true;
                    return nullptr;
                }
                // FreeType rows run top to bottom, the atlas's bottom to top.
                for (int row = 0; row < g.height; ++row) {
                    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                    // Turns the bitmap over: for a glyph 10 high at atlasY 20, row 0 lands on 29
                    // and row 9 on 20.
                    int dstRow = g.atlasY + g.height - 1 - row;
                    uint8_t* dst = atlasImage.rgba.data() + (static_cast<size_t>(dstRow) * kAtlasWidth + g.atlasX) * 4;
                    for (int col = 0; col < g.width; ++col) dst[col * 4 + 3] = src[col];
                }
                dirty = true;
            }
        }
        return &glyphs.emplace(k, g).first->second;
    }

    // Copies the atlas to the store at most once per layout, however many glyphs were added. The
    // generation stays, because adding glyphs does not move the others.
    void publish() {
        if (!dirty) return;
        ImageStore::global().update(atlasId, atlasImage);
        storedVersion = ImageStore::global().get(atlasId)->version;
        dirty = false;
    }

    bool tryLayout(const std::vector<TextSpan>& spans, const TextLayoutOptions& options, TextLayout& out);
};

bool Font::Impl::tryLayout(const std::vector<TextSpan>& spans, const TextLayoutOptions& options, TextLayout& out) {
    std::vector<Item> items;
    std::vector<Line> lines;
    Line line;
    float pen = 0;
    bool atlasReset = false;
    const bool wrap = options.wrap && options.width > 0;

    // Trailing spaces do not count, so centred and right-aligned lines are placed by their visible
    // text.
    auto widthOf = [&](size_t first, size_t last) {
        while (last > first && items[last - 1].space) --last;
        return last > first ? items[last - 1].x + items[last - 1].glyph->advance : 0.0f;
    };
    auto endLine = [&](size_t last) {
        line.last = last;
        line.width = widthOf(line.first, last);
        lines.push_back(line);
        line = Line{};
        line.first = last;
    };
    // A line takes the largest metrics of the spans on it, so mixed sizes share one baseline
    // without overlapping the next line.
    auto noteMetrics = [&](const Metrics& m) {
        line.metrics.ascender = std::max(line.metrics.ascender, m.ascender);
        line.metrics.descender = std::max(line.metrics.descender, m.descender);
        line.metrics.height = std::max(line.metrics.height, m.height);
    };

    for (const TextSpan& span : spans) {
        const int pixels = pixelSize(span.size);
        const Metrics& m = metricsFor(span.bold, pixels);
        std::string_view text = span.text;
        if (text.empty()) noteMetrics(m);
        for (size_t pos = 0; pos < text.size();) {
            char32_t cp = utf8::next(text, pos);
            noteMetrics(m);
            if (cp == '\n') {
                endLine(items.size());
                // Gives the new line this span's metrics at once, so a blank line still has
                // height.
                noteMetrics(m);
                pen = 0;
                continue;
            }
            int repeat = 1;
            // A tab becomes four spaces; other control characters are dropped.
            if (cp == '\t') cp = ' ', repeat = 4;
            if (cp < 0x20 || cp == 0x7F) continue;
            const Glyph* g = glyph(span.bold, pixels, cp, atlasReset);
            if (!g) return false;
            for (int r = 0; r < repeat; ++r) {
                const bool space = cp == ' ';
                // Spaces never cause a break and may run past the width. The first item of a line
                // is placed even when too wide, so wrapping cannot produce empty lines without
                // end.
                if (wrap && !space && pen + g->advance > options.width && items.size() > line.first) {
                    // Break after the last space of the line, or here when the word fills the line.
                    size_t cut = items.size();
                    for (size_t i = items.size(); i > line.first; --i)
                        if (items[i - 1].space) {
                            cut = i;
                            break;
                        }
                    // Items do not remember their metrics, so the line that receives the carried
                    // word starts with those of the line it was cut from.
                    Metrics kept = line.metrics;
                    endLine(cut);
                    line.metrics = kept;
                    // Moves the carried word to the line's start. With characters 10 wide and a
                    // width of 45, the d of "ab cd" would end at 50: the cut falls after the
                    // space, c moves from 30 to 0 and d is placed at 10.
                    float shift = cut < items.size() ? items[cut].x : 0.0f;
                    for (size_t i = cut; i < items.size(); ++i) items[i].x -= shift;
                    pen -= shift;
                    if (cut == items.size()) pen = 0;
                }
                items.push_back({g, span.color, pen, space});
                pen += g->advance;
            }
        }
    }
    if (line.metrics.height == 0) noteMetrics(metricsFor(spans.empty() ? false : spans.back().bold,
                                                         spans.empty() ? 14 : pixelSize(spans.back().size)));
    endLine(items.size());
    // Empty text counts as no lines and has height 0, while a lone newline gives two lines.
    if (items.empty() && lines.size() == 1 && (spans.empty() || spans[0].text.empty())) lines.clear();

    // Spacing changes only the step between lines; the ascender, which places the baseline, is
    // left alone.
    for (Line& l : lines) l.metrics.height *= options.lineSpacing;
    if (options.truncate && options.height > 0) {
        float used = 0;
        size_t keep = 0;
        // Keeps whole lines only. The small tolerance stops rounding from dropping a line that
        // just fits.
        while (keep < lines.size() && used + lines[keep].metrics.height <= options.height + 0.01f)
            used += lines[keep++].metrics.height;
        lines.resize(keep);
    }

    float total = 0, widest = 0;
    for (const Line& l : lines) total += l.metrics.height, widest = std::max(widest, l.width);

    // The alignment counts across, then down: value 5 is column 2 and row 1, so right and middle.
    const int a = static_cast<int>(options.alignment);
    const int column = a % 3, row = a / 3;
    // y runs upwards from the bottom of the box. With a height of 100 and 40 of text, the first
    // line's top is at 100, 70 or 40.
    float top = row == 0 ? options.height : row == 1 ? (options.height + total) / 2 : total;

    publish();
    // Taken only after the last glyph was fetched, since the atlas may have grown during this
    // layout.
    const float invW = 1.0f / static_cast<float>(atlasImage.width);
    const float invH = 1.0f / static_cast<float>(atlasImage.height);
    for (const Line& l : lines) {
        // Rounded, like the x positions below, so bitmaps sit on whole units and stay sharp at one
        // pixel per unit.
        float baseline = std::round(top - l.metrics.ascender);
        float left = column == 0 ? 0.0f : column == 1 ? (options.width - l.width) / 2 : options.width - l.width;
        left = std::round(left);
        for (size_t i = l.first; i < l.last; ++i) {
            const Glyph& g = *items[i].glyph;
            // Spaces have already moved the pen and need no quad.
            if (g.width == 0 || g.height == 0) continue;
            GlyphQuad q;
            q.x0 = left + std::round(items[i].x) + static_cast<float>(g.left);
            q.y1 = baseline + static_cast<float>(g.top);
            q.x1 = q.x0 + static_cast<float>(g.width);
            q.y0 = q.y1 - static_cast<float>(g.height);
            q.u0 = static_cast<float>(g.atlasX) * invW;
            q.v0 = static_cast<float>(g.atlasY) * invH;
            q.u1 = static_cast<float>(g.atlasX + g.width) * invW;
            q.v1 = static_cast<float>(g.atlasY + g.height) * invH;
            q.color = items[i].color;
            out.quads.push_back(q);
        }
        top -= l.metrics.height;
    }
    out.width = widest;
    out.height = total;
    out.lineCount = static_cast<int>(lines.size());
    out.atlas = atlasId;
    out.atlasGeneration = generation;
    return true;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

// The regular face is required, and without it the result is null. A bold face that fails to load
// only logs a warning, and face() then gives the regular one.
std::unique_ptr<Font> Font::load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        log::error("[Font] FreeType could not start");
        return nullptr;
    }
    const std::filesystem::path paths[2] = {regular, bold};
    for (int i = 0; i < 2; ++i) {
        impl->data[i] = readAll(paths[i]);
        if (impl->data[i].empty() ||
            FT_New_Memory_Face(impl->library, impl->data[i].data(), static_cast<FT_Long>(impl->data[i].size()), 0,
                               &impl->faces[i]) != 0) {
            impl->faces[i] = nullptr;
            if (i == 0) {
                log::error("[Font] cannot load font {}", paths[i].string());
                return nullptr;
            }
            log::warn("[Font] cannot load bold face {}; using the regular one", paths[i].string());
        }
    }
    impl->name = regular.stem().string();
    // Uses the whole path, so fonts with the same file name in different folders keep separate
    // atlas names.
    impl->atlasImage.name = "font:" + regular.string();
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

// Once loaded, the font is kept even if the assets folder moves later. Null while loading has
// failed, so callers must check.
Font* Font::builtin() {
    static std::unique_ptr<Font> font;
    static std::filesystem::path tried;
    if (!font) {
        // Tried again only when the assets folder has moved since the last failure.
        std::filesystem::path regular = Resources::assetPath("Fonts/DejaVuSans", ".ttf");
        if (regular != tried) {
            tried = regular;
            font = load(regular, Resources::assetPath("Fonts/DejaVuSans-Bold", ".ttf"));
        }
    }
    return font.get();
}

// An attempt fails only when the atlas had no room and was emptied, so the second one starts with
// an empty atlas at its largest size. If that fails too, the result has no quads but still names
// the current atlas.
TextLayout Font::layout(const std::vector<TextSpan>& spans, const TextLayoutOptions& options) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        impl_->ensureAtlas();
        TextLayout out;
        if (impl_->tryLayout(spans, options, out)) return out;
    }
    TextLayout empty;
    empty.atlas = impl_->atlasId;
    empty.atlasGeneration = impl_->generation;
    return empty;
}

TextLayout Font::layout(std::string_view text, float size, bool bold, const TextLayoutOptions& options) {
    return layout(std::vector<TextSpan>{TextSpan{std::string(text), size, bold, Color32{}}}, options);
}

// The height before any lineSpacing, for the size rounded as in layout.
float Font::lineHeight(float size, bool bold) { return impl_->metricsFor(bold, pixelSize(size)).height; }

ImageStore::Id Font::atlas() {
    impl_->ensureAtlas();
    return impl_->atlasId;
}

uint64_t Font::atlasGeneration() const { return impl_->generation; }

uint64_t Font::atlasChanges() { return gAtlasChanges; }

// False means the layout's texture coordinates may no longer fit and the text must be laid out
// again. Versions are not compared, because newly added glyphs leave the old ones where they are.
bool Font::current(const TextLayout& layout) const {
    const Image* stored = ImageStore::global().get(impl_->atlasId);
    return layout.atlas == impl_->atlasId && layout.atlasGeneration == impl_->generation && stored &&
           stored->name == impl_->atlasImage.name;
}

}  // namespace vk::ui
