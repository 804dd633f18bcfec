/*
 * Checks text from the glyphs up: line layout and the glyph atlas, the rich-text and colour
 * parsers, the UTF-8 helpers, and then Text components drawn through a UI scene. A layout holds
 * quads whose texture coordinates are shares of an atlas image, and that image is looked up by
 * handle in the global ImageStore. When the atlas grows, those shares no longer fit, so a layout
 * has to be tested with current() and made again. Several tests provoke that growth, so none of
 * them may assume a fixed atlas size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/image_store.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"
#include "support/test_support.h"
#include "ui_test_scene.h"

namespace {

using namespace vk;
using namespace vk::ui;

// The assets are selected before the built-in font is asked for. A null font throws here, so a
// test fails with a message before it can use a null reference.
Font& font() {
    ui_test::useSourceAssets();
    Font* f = Font::builtin();
    if (!f) throw std::runtime_error("bundled font missing");
    return *f;
}

TEST(UiFont, WidthGrowsWithTextAndSize) {
    Font& f = font();
    float one = f.layout("W", 20).width;
    float three = f.layout("WWW", 20).width;
    float bigger = f.layout("WWW", 40).width;
    EXPECT_GT(one, 5.0f);
    // Three equal letters take three advances. The slack is in pixels and leaves room for rounding
    // of each glyph.
    EXPECT_NEAR(three, 3 * one, 2.0f);
    EXPECT_NEAR(bigger, 2 * three, 4.0f);
    EXPECT_EQ(f.layout("WWW", 20).quads.size(), 3u);
    EXPECT_EQ(f.layout("a b", 20).quads.size(), 2u) << "spaces advance but draw nothing";
    EXPECT_GT(f.layout("a b", 20).width, f.layout("ab", 20).width);
    // Empty text has no lines at all, not one empty line, so code that divides by lineCount or
    // reads the first line must handle zero.
    EXPECT_EQ(f.layout("", 20).lineCount, 0);
    EXPECT_FLOAT_EQ(f.layout("", 20).width, 0.0f);
}

TEST(UiFont, BoldIsWider) {
    Font& f = font();
    float regular = f.layout("Hello world", 24).width;
    float bold = f.layout("Hello world", 24, true).width;
    // The margin of three pixels over eleven characters asks for a real difference in weight, not
    // a rounding effect.
    EXPECT_GT(bold, regular + 3.0f);
}

TEST(UiFont, LineBreaksAndWrapping) {
    Font& f = font();
    TextLayout one = f.layout("abc", 20);
    TextLayout two = f.layout("abc\nabc", 20);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(two.lineCount, 2);
    // Height counts whole line boxes and width is that of the widest line, so a second "abc"
    // doubles the one and leaves the other unchanged.
    EXPECT_NEAR(two.height, 2 * one.height, 0.01f);
    EXPECT_FLOAT_EQ(two.width, one.width);
    EXPECT_NEAR(one.height, f.lineHeight(20), 0.01f);

    float word = f.layout("word", 20).width;
    TextLayoutOptions box;
    // Room for two words and the space between them but not for a third, so four words wrap as two
    // lines of two.
    box.width = word * 2.5f;
    box.height = 1000;
    box.wrap = true;
    TextLayout wrapped = f.layout("word word word word", 20, false, box);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.width, box.width);
    // Four words of four letters give 16 quads. The spaces give none, including the one where the
    // line breaks.
    EXPECT_EQ(wrapped.quads.size(), 16u);
    // With wrapping off, the box width does not break the line, although the text is wider than
    // the box.
    box.wrap = false;
    EXPECT_EQ(f.layout("word word word word", 20, false, box).lineCount, 1);

    // One word wider than the box breaks inside it.
    box.wrap = true;
    box.width = word / 2;
    TextLayout split = f.layout("word", 20, false, box);
    EXPECT_GE(split.lineCount, 2);
    // Breaking inside a word neither drops a letter nor draws one twice.
    EXPECT_EQ(split.quads.size(), 4u);

    box.width = 1000;
    // Two and a half lines of room: truncation keeps only lines that fit whole, so two of the four
    // remain. The wide box keeps wrapping out of the result.
    box.height = one.height * 2.5f;
    box.truncate = true;
    EXPECT_EQ(f.layout("a\nb\nc\nd", 20, false, box).lineCount, 2);
}

TEST(UiFont, AlignmentPlacesLinesInTheBox) {
    Font& f = font();
    struct Case {
        TextAnchor anchor;
        float left;    // expected x of the line start, as a share of the spare width
        float bottom;  // expected bottom of the line box, as a share of the spare height
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 1},     {TextAnchor::UpperCenter, 0.5f, 1}, {TextAnchor::UpperRight, 1, 1},
        {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0},
    };
    TextLayout natural = f.layout("Il", 20);
    // The layout without a box is the reference. Subtracting its first glyph position removes the
    // letter's own offset from the start of the line, which leaves just the shift caused by the
    // anchor.
    float firstX = natural.quads.at(0).x0;
    // Y points up and an unboxed layout has its top at 0, so the line's bottom is at -height. With
    // a height of 24 and y0 at -19, the glyph sits 5 above the line's bottom.
    float firstBottom = natural.quads.at(0).y0 - (-natural.height);  // glyph bottom above the line's bottom
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.anchor));
        TextLayoutOptions box;
        box.width = 300;
        box.height = 100;
        box.alignment = k.anchor;
        TextLayout l = f.layout("Il", 20, false, box);
        ASSERT_EQ(l.quads.size(), 2u);
        float spareW = 300 - natural.width, spareH = 100 - natural.height;
        // For a text 20 wide the spare width is 280, so a centred anchor expects a shift of 140
        // and a right one 280.
        EXPECT_NEAR(l.quads[0].x0 - firstX, k.left * spareW, 1.0f);
        EXPECT_NEAR(l.quads[0].y0 - firstBottom, k.bottom * spareH, 1.0f);
    }
}

TEST(UiFont, AtlasHoldsCoverageInAlpha) {
    Font& f = font();
    TextLayout l = f.layout("#", 32);
    ASSERT_EQ(l.quads.size(), 1u);
    EXPECT_TRUE(f.current(l));
    const vk::Image* atlas = ImageStore::global().get(l.atlas);
    ASSERT_NE(atlas, nullptr);
    const GlyphQuad& q = l.quads[0];
    // The texture coordinates times the atlas size give the glyph's size in texels. It must equal
    // the quad's size in pixels, so a glyph is drawn one texel to one pixel.
    EXPECT_NEAR((q.u1 - q.u0) * atlas->width, q.x1 - q.x0, 0.01f);
    EXPECT_NEAR((q.v1 - q.v0) * atlas->height, q.y1 - q.y0, 0.01f);
    int x0 = static_cast<int>(q.u0 * atlas->width), x1 = static_cast<int>(q.u1 * atlas->width);
    int y0 = static_cast<int>(q.v0 * atlas->height), y1 = static_cast<int>(q.v1 * atlas->height);
    int covered = 0, notWhite = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per texel, row after row. The cast makes the index a size_t before the
            // multiplication, so a large atlas cannot overflow an int.
            const uint8_t* p = &atlas->rgba[(static_cast<size_t>(y) * atlas->width + x) * 4];
            covered += p[3] > 128;
            // The colour channels have to stay white even where nothing is covered, so that the
            // glyph's shape is carried by alpha alone.
            notWhite += p[0] != 255 || p[1] != 255 || p[2] != 255;
        }
    EXPECT_GT(covered, 20);
    EXPECT_EQ(notWhite, 0);
}

TEST(UiFont, AtlasGrowthInvalidatesOlderLayouts) {
    Font& f = font();
    TextLayout before = f.layout("x", 12);
    // Version and height are kept as plain numbers, because the image itself is about to change
    // and the old values are needed for comparison.
    uint64_t version = ImageStore::global().get(before.atlas)->version;
    int height = ImageStore::global().get(before.atlas)->height;
    // Large glyphs fill the atlas until it has to grow.
    std::string all;
    // The 94 printable ASCII characters after the space.
    for (char c = '!'; c <= '~'; ++c) all += c;
    // Each size needs its own glyphs, so the atlas fills up step by step. The loop ends at the
    // first growth; if none happens by size 193, the height check below fails.
    for (int size = 60; size < 200 && ImageStore::global().get(before.atlas)->height == height; size += 7)
        f.layout(all, static_cast<float>(size));
    const vk::Image* grown = ImageStore::global().get(before.atlas);
    EXPECT_GT(grown->height, height);
    EXPECT_GT(grown->version, version);
    EXPECT_FALSE(f.current(before));
    TextLayout after = f.layout("x", 12);
    EXPECT_TRUE(f.current(after));
    // The glyph keeps its size in texels while v is a share of the height. If the atlas grew from
    // 256 to 512, the v span would halve, which is why the old layout would sample the wrong rows.
    EXPECT_NEAR(after.quads.at(0).v1 - after.quads[0].v0, (before.quads.at(0).v1 - before.quads[0].v0) * height / grown->height,
                1e-5f);
}

TEST(UiFont, HostileTextIsLaidOutSafely) {
    Font& f = font();
    // The explicit length on the second case keeps the bytes after the NUL, which a plain C string
    // would cut off.
    const std::string cases[] = {
        std::string("\xff\xfe\xc3"),            // broken UTF-8
        std::string("a\0b", 3),                 // embedded NUL
        std::string("\xed\xa0\x80"),            // a surrogate
        std::string(5000, 'x'),                 // a long line
        std::string("\t\r\x1b[31m"),            // control characters
    };
    for (const std::string& s : cases) {
        TextLayout l = f.layout(s, 14);
        // Decoding yields at most one character per byte, even for broken input, so the byte count
        // is an upper bound for the quads.
        EXPECT_LE(l.quads.size(), s.size());
    }
    // A size that is not a number, or is negative, still yields one quad per letter.
    EXPECT_EQ(f.layout("abc", NAN).quads.size(), 3u);
    EXPECT_EQ(f.layout("abc", -5).quads.size(), 3u);
}

TEST(UiFont, MissingFileGivesNoFont) {
    // The capture has to exist before the load, since the message is logged during that call.
    testing_support::LogCapture logs;
    EXPECT_EQ(Font::load("/nonexistent/font.ttf", "/nonexistent/bold.ttf"), nullptr);
    EXPECT_TRUE(logs.contains("cannot load font"));
}

TEST(UiRichText, ParsesTheSubset) {
    // The four vectors run in parallel: entry i of each describes the span i that the parser
    // should return.
    struct Case {
        const char* input;
        std::vector<std::string> texts;
        std::vector<Color32> colors;
        std::vector<bool> bold;
        std::vector<float> sizes;
    };
    const Color32 w{255, 255, 255, 255};
    const Color32 red{255, 0, 0, 255};
    // An unclosed tag lasts to the end of the text, and closing an outer tag also ends the tags
    // nested in it, so the y after </color> is neither red nor bold. A tag that is unknown, has a
    // bad value or closes nothing stays in the text as written.
    const Case cases[] = {
        {"plain", {"plain"}, {w}, {false}, {14}},
        {"a<color=#ff0000>b</color>c", {"a", "b", "c"}, {w, red, w}, {false, false, false}, {14, 14, 14}},
        {"<color=red>x</color>", {"x"}, {red}, {false}, {14}},
        {"<color=\"#00ff0080\">x</color>", {"x"}, {{0, 255, 0, 128}}, {false}, {14}},
        {"<b>B</b>n", {"B", "n"}, {w, w}, {true, false}, {14, 14}},
        {"<size=30>S<b>T</b></size>", {"S", "T"}, {w, w}, {false, true}, {30, 30}},
        {"<color=red><b>x</color>y", {"x", "y"}, {red, w}, {true, false}, {14, 14}},
        {"<b>unclosed", {"unclosed"}, {w}, {true}, {14}},
        {"a < b > c", {"a < b > c"}, {w}, {false}, {14}},
        {"</b>x", {"</b>x"}, {w}, {false}, {14}},
        {"<i>x</i>", {"<i>x</i>"}, {w}, {false}, {14}},
        {"<color=nope>x", {"<color=nope>x"}, {w}, {false}, {14}},
        {"<size=-3>x", {"<size=-3>x"}, {w}, {false}, {14}},
        {"<size=1e999>x", {"<size=1e999>x"}, {w}, {false}, {14}},
        {"<<b>x", {"<", "x"}, {w, w}, {false, true}, {14, 14}},
        {"", {}, {}, {}, {}},
    };
    // Supplies the size, weight and colour wherever no tag changes them. Its own text must not
    // turn up in the result.
    TextSpan base{"ignored", 14, false, w};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.input);
        std::vector<TextSpan> spans = parseRichText(k.input, base);
        // Fatal on a mismatch, because the loop indexes the expected vectors by the number of
        // spans returned.
        ASSERT_EQ(spans.size(), k.texts.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, k.texts[i]);
            EXPECT_EQ(spans[i].color, k.colors[i]);
            EXPECT_EQ(spans[i].bold, k.bold[i]);
            EXPECT_FLOAT_EQ(spans[i].size, k.sizes[i]);
        }
    }
}

TEST(UiRichText, ColorsParse) {
    struct Case {
        const char* text;
        bool ok;
        Color32 color;
    };
    // Six digits leave alpha at 255 and eight set it. Digits and names match in either case, but a
    // name must match in full, so "redd" is refused.
    const Case cases[] = {
        {"#000000", true, {0, 0, 0, 255}},   {"#FfA500", true, {255, 165, 0, 255}},
        {"#01020304", true, {1, 2, 3, 4}},   {"YELLOW", true, {255, 255, 0, 255}},
        {"#12345", false, {}},               {"#gg0000", false, {}},
        {"", false, {}},                     {"redd", false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        auto c = parseColor(k.text);
        ASSERT_EQ(c.has_value(), k.ok);
        // The assertion above has made sure that a value is present whenever ok is set, so it can
        // be dereferenced here.
        if (k.ok) {
            EXPECT_EQ(*c, k.color);
        }
    }
}

TEST(UiUtf8, DecodesAndEdits) {
    // Length counts characters, not bytes: the accented letter takes two bytes, so these six bytes
    // count as five.
    EXPECT_EQ(utf8::length("h\xc3\xa9llo"), 5u);
    EXPECT_EQ(utf8::length("\xf0\x9f\x98\x80"), 1u);
    EXPECT_EQ(utf8::length("\xe2\x82"), 2u) << "a cut sequence is two bad bytes";
    EXPECT_EQ(utf8::prefix("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
    std::string s = "a\xc3\xa9";
    // Removes the whole last character, both of its bytes. Dropping a single byte would leave a
    // cut sequence behind.
    utf8::popBack(s);
    EXPECT_EQ(s, "a");
    size_t pos = 0;
    EXPECT_EQ(utf8::next("\xc0\xaf", pos), utf8::kReplacement) << "overlong forms are refused";
    std::string out;
    utf8::append(out, 0x1F600);
    EXPECT_EQ(out, "\xf0\x9f\x98\x80");
}

// Gives these tests their own suite name on top of the shared UI scene.
class UiTextWidget : public ui_test::UiScene {};

TEST_F(UiTextWidget, LabelDrawsGlyphsFromTheAtlasInItsRect) {
    GameObject& c = canvas();
    GameObject& label = rect(c, {200, 100}, {300, 50});
    auto* text = label.addComponent<Text>();
    text->text = "Score <color=#ff0000>12</color>";
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    const auto& lists = ui.drawLists();
    ASSERT_EQ(lists.size(), 1u);
    const UiDrawList& l = lists[0].list;
    // Two colours still make one command, because the colour is stored in the vertices and both
    // spans use the same atlas.
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_TRUE(l.commands[0].alphaOnly);
    EXPECT_EQ(l.commands[0].image, text->layout().atlas);
    // "Score 12" has eight characters; the space draws nothing, which leaves seven glyphs of four
    // vertices.
    EXPECT_EQ(l.vertices.size(), 7u * 4);
    int red = 0;
    for (const UiVertex& v : l.vertices) {
        // The rect is 300 by 50 around (200, 100), so x runs from 50 to 350 and y from 75 to 125.
        EXPECT_GE(v.x, 50);
        EXPECT_LE(v.x, 350);
        EXPECT_GE(v.y, 75);
        EXPECT_LE(v.y, 125);
        // Only the tagged digits have no green, so this counts the vertices of "12".
        red += v.g == 0;
    }
    EXPECT_EQ(red, 2 * 4);
    EXPECT_FALSE(text->raycastTarget) << "labels do not catch the pointer by default";
}

TEST_F(UiTextWidget, PreferredSizeFollowsTheText) {
    GameObject& c = canvas();
    auto* text = rect(c, {200, 100}, {300, 50}).addComponent<Text>();
    text->text = "abc";
    float narrow = text->preferredWidth();
    text->text = "abcabc";
    EXPECT_GT(text->preferredWidth(), narrow * 1.8f);
    // With rich text off the tags are measured as ordinary letters: eight characters instead of
    // one.
    text->richText = false;
    text->text = "<b>x</b>";
    EXPECT_GT(text->preferredWidth(), Font::builtin()->layout("x", 14).width * 3);
}

TEST_F(UiTextWidget, AtlasGrowthDuringAFrameLeavesNoStaleLabels) {
    std::string fontDir = std::string(VANTORAK_SOURCE_DIR) + "/assets/Fonts/";
    // A newly loaded font, so the glyphs that other tests put into the built-in one do not decide
    // when this atlas grows.
    std::unique_ptr<Font> fresh = Font::load(fontDir + "DejaVuSans.ttf", fontDir + "DejaVuSans-Bold.ttf");
    ASSERT_NE(fresh, nullptr);
    GameObject& c = canvas();
    auto* first = rect(c, {200, 100}, {300, 50}).addComponent<Text>();
    first->font = fresh.get();
    first->text = "small";
    ui.drawLists();
    int height = vk::ImageStore::global().get(first->layout().atlas)->height;

    // A later sibling with large glyphs grows the atlas in the same pass.
    auto* second = rect(c, {400, 300}, {800, 600}).addComponent<Text>();
    second->font = fresh.get();
    second->fontSize = 150;
    // Lets lines run past the bottom of the rect, so that large glyphs are not cut from the layout
    // for lack of height.
    second->verticalOverflow = Text::VerticalOverflow::Overflow;
    for (char ch = 'A'; ch <= 'z'; ++ch) second->text += ch;
    const UiDrawList& l = ui.drawLists().at(0).list;
    // Without real growth in that pass the comparison below would prove nothing, so the test stops
    // here.
    ASSERT_GT(vk::ImageStore::global().get(first->layout().atlas)->height, height);
    const TextLayout& now = first->layout();
    ASSERT_EQ(now.quads.size(), 5u);
    for (size_t i = 0; i < now.quads.size(); ++i) {
        // The first label is drawn first, so its vertices lead the list, four per glyph: glyph 1
        // has its v0 at vertex 4 and its v1 at vertex 6. They must match the layout made after the
        // growth.
        EXPECT_FLOAT_EQ(l.vertices[i * 4].v, now.quads[i].v0);
        EXPECT_FLOAT_EQ(l.vertices[i * 4 + 2].v, now.quads[i].v1);
    }
}

}  // namespace
