/*
 * Checks the geometry and draw commands that images produce, and where a raycast can hit them.
 * Each test sets fields on images and canvases and then asks ui.drawLists() for the result, asking
 * again after a change. The helpers reduce a list to a covered area and a bounding box, so most
 * checks do not depend on how a shape is cut into triangles. Clipped fills, command sharing, group
 * alpha and canvas scaling are covered this way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "ui_test_scene.h"

namespace {

using namespace vk;
using namespace vk::ui;
using vk::ui::Image;

class UiImage : public ui_test::UiScene {
protected:
    // The canvas's one list.
    const UiDrawList& list() {
        const auto& lists = ui.drawLists();
        // A wrong count is recorded without stopping the test; at(0) then throws if there is no
        // list at all.
        EXPECT_EQ(lists.size(), 1u);
        return lists.at(0).list;
    }
};

// Takes a position in the index array, not a vertex number, and needs two more indices after it.
// The result is half the cross product of two edges, and abs makes the winding irrelevant: (0, 0),
// (25, 0), (25, 40) gives 1000 / 2 = 500.
float triangleArea(const UiDrawList& l, size_t first) {
    const UiVertex& a = l.vertices[l.indices[first]];
    const UiVertex& b = l.vertices[l.indices[first + 1]];
    const UiVertex& c = l.vertices[l.indices[first + 2]];
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Overlapping triangles count twice, so a fill that draws a region twice misses its expected
// share. An empty list gives 0, as adding 2 to i avoids subtracting from an unsigned size.
float coveredArea(const UiDrawList& l) {
    float area = 0;
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) area += triangleArea(l, i);
    return area;
}

// Starts inside out so that the first vertex replaces every edge; an empty list leaves it that
// way.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Walks the indices instead of the vertices, so a vertex that no triangle uses cannot widen the
// box.
Bounds bounds(const UiDrawList& l) {
    Bounds b;
    for (uint32_t i : l.indices) {
        b.x0 = std::min(b.x0, l.vertices[i].x);
        b.y0 = std::min(b.y0, l.vertices[i].y);
        b.x1 = std::max(b.x1, l.vertices[i].x);
        b.y1 = std::max(b.y1, l.vertices[i].y);
    }
    return b;
}

TEST_F(UiImage, SimpleImageIsOneQuadInItsColour) {
    GameObject& c = canvas();
    Image* img = image(c, {100, 50}, {40, 20});
    img->color = {1.0f, 0.0f, 0.0f, 0.5f};
    const UiDrawList& l = list();
    ASSERT_EQ(l.vertices.size(), 4u);
    ASSERT_EQ(l.indices.size(), 6u);
    ASSERT_EQ(l.commands.size(), 1u);
    // With no sprite set, the image is drawn with the store's white image and gets its colour from
    // the vertices.
    EXPECT_EQ(l.commands[0].image, ImageStore::kWhite);
    EXPECT_EQ(l.commands[0].indexCount, 6u);
    EXPECT_FALSE(l.commands[0].alphaOnly);
    Bounds b = bounds(l);
    // Centre 100 with width 40 gives x 80 to 120; centre 50 with height 20 gives y 40 to 60.
    EXPECT_FLOAT_EQ(b.x0, 80);
    EXPECT_FLOAT_EQ(b.y0, 40);
    EXPECT_FLOAT_EQ(b.x1, 120);
    EXPECT_FLOAT_EQ(b.y1, 60);
    EXPECT_EQ(l.vertices[0].r, 255);
    EXPECT_EQ(l.vertices[0].g, 0);
    // 0.5 * 255 is 127.5, which has to round up, not be cut to 127.
    EXPECT_EQ(l.vertices[0].a, 128);
}

TEST_F(UiImage, FilledImagesDrawTheirShare) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        // A plain int because its meaning depends on the method: Left and Right, Bottom and Top,
        // or one of the Origin360 values.
        int origin;
        bool clockwise;
        float amount;
        // The fraction of the area drawn. It differs from amount when the amount goes past 1 or
        // when a radial sweep crosses a rect that is not square.
        float share;
        Bounds box;  // of the drawn part, the image spans (0, 0) - (100, 40)
    };
    using F = Image::FillMethod;
    // Radial amounts are true angles about the centre (50, 20). In the 0.125 row the 45 degree
    // sweep runs down from the right and meets the bottom edge at x 70. That leaves the 50 x 20
    // quarter minus a 20 x 20 / 2 triangle, 1000 - 200 = 800 of 4000, so the share is 0.2.
    const Case cases[] = {
        {"horizontal 0.25 from left", F::Horizontal, Image::Left, true, 0.25f, 0.25f, {0, 0, 25, 40}},
        {"horizontal 0.25 from right", F::Horizontal, Image::Right, true, 0.25f, 0.25f, {75, 0, 100, 40}},
        {"vertical 0.75 from bottom", F::Vertical, Image::Bottom, true, 0.75f, 0.75f, {0, 0, 100, 30}},
        {"vertical 0.5 from top", F::Vertical, Image::Top, true, 0.5f, 0.5f, {0, 20, 100, 40}},
        {"radial 0.5 clockwise from bottom", F::Radial360, Image::Origin360Bottom, true, 0.5f, 0.5f, {0, 0, 50, 40}},
        {"radial 0.5 counter-clockwise from bottom", F::Radial360, Image::Origin360Bottom, false, 0.5f, 0.5f,
         {50, 0, 100, 40}},
        {"radial 0.5 clockwise from top", F::Radial360, Image::Origin360Top, true, 0.5f, 0.5f, {50, 0, 100, 40}},
        {"radial 0.25 clockwise from top", F::Radial360, Image::Origin360Top, true, 0.25f, 0.25f, {50, 20, 100, 40}},
        {"radial 0.125 from right", F::Radial360, Image::Origin360Right, true, 0.125f, 0.2f, {50, 0, 100, 20}},
        {"radial full", F::Radial360, Image::Origin360Left, true, 1.0f, 1.0f, {0, 0, 100, 40}},
        {"over 1 is full", F::Horizontal, Image::Left, true, 3.0f, 1.0f, {0, 0, 100, 40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().clearAll();
        GameObject& c = canvas();
        // Puts the image's bottom-left corner at the canvas origin, so vertex positions can be
        // compared with the boxes directly.
        Image* img = image(c, {50, 20}, {100, 40});
        img->type = Image::Type::Filled;
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillClockwise = k.clockwise;
        img->fillAmount = k.amount;
        const UiDrawList& l = list();
        // 4000 is the full 100 x 40 area. Together with the box below, this pins down both how
        // much is drawn and where.
        EXPECT_NEAR(coveredArea(l), k.share * 4000.0f, 0.5f);
        Bounds b = bounds(l);
        EXPECT_NEAR(b.x0, k.box.x0, 1e-3f);
        EXPECT_NEAR(b.y0, k.box.y0, 1e-3f);
        EXPECT_NEAR(b.x1, k.box.x1, 1e-3f);
        EXPECT_NEAR(b.y1, k.box.y1, 1e-3f);
        // Texture coordinates follow the positions over the whole image.
        for (uint32_t i : l.indices) {
            // A partial fill crops the texture instead of squeezing it: a quarter filled from the
            // left ends at u 0.25. v is 0 at the bottom and grows upwards with y.
            EXPECT_NEAR(l.vertices[i].u, l.vertices[i].x / 100.0f, 1e-4f);
            EXPECT_NEAR(l.vertices[i].v, l.vertices[i].y / 40.0f, 1e-4f);
        }
    }
}

TEST_F(UiImage, EmptyFillDrawsNothingAndIsNotHit) {
    GameObject& c = canvas();
    Image* img = image(c, {50, 20}, {100, 40});
    img->type = Image::Type::Filled;
    img->fillAmount = 0.0f;
    EXPECT_TRUE(list().indices.empty());
    EXPECT_EQ(ui.raycast({50, 20}), nullptr);
    img->fillAmount = 0.5f;
    // Method and origin keep their defaults, which at one half leave the left side drawn, so x 25
    // hits and x 75 does not.
    EXPECT_EQ(ui.raycast({25, 20}), img);
    EXPECT_EQ(ui.raycast({75, 20}), nullptr) << "the empty half of a bar lets the pointer through";
    // NaN makes every ordered comparison false and can slip through a plain clamp; it has to count
    // as an empty fill.
    img->fillAmount = NAN;
    EXPECT_TRUE(list().indices.empty());
}

TEST_F(UiImage, SiblingOrderIsDrawOrderAndImagesShareCommands) {
    GameObject& c = canvas();
    Image* a = image(c, {10, 10}, {10, 10}, "A");
    Image* b = image(c, {30, 10}, {10, 10}, "B");
    // 2 x 2 pixels at four bytes each make the 16 bytes.
    ImageStore::Id sprite = ImageStore::global().add(vk::Image{2, 2, std::vector<uint8_t>(16, 255), 0, "ui-test-sprite"});
    Image* s = image(c, {50, 10}, {10, 10}, "S");
    s->sprite = sprite;

    const UiDrawList& l = list();
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].image, ImageStore::kWhite);
    // A and B both use the white image and are neighbours, so their two quads of 6 indices share
    // one command. The sprite's command then starts at index 12.
    EXPECT_EQ(l.commands[0].indexCount, 12u);
    EXPECT_EQ(l.commands[1].image, sprite);
    EXPECT_EQ(l.commands[1].firstIndex, 12u);
    EXPECT_FLOAT_EQ(l.vertices[l.indices[0]].x, 5) << "A first";

    a->transform().setAsLastSibling();
    const UiDrawList& again = list();
    // The order is now B, S, A. Only neighbours may share a command, since joining A with B again
    // would draw it before the sprite, so white appears twice.
    ASSERT_EQ(again.commands.size(), 3u);
    EXPECT_EQ(again.commands[2].image, ImageStore::kWhite);
    EXPECT_FLOAT_EQ(again.vertices[again.indices[0]].x, 25) << "B first now";
    // Relies on a quad's index list both starting and ending at a left corner; A is centred at 10
    // with width 10, so its left edge is 5.
    EXPECT_FLOAT_EQ(again.vertices[again.indices.back()].x, 5) << "A last";
    (void)b;
}

TEST_F(UiImage, CanvasGroupsMultiplyAlpha) {
    GameObject& c = canvas();
    GameObject& outer = rect(c, {50, 50}, {100, 100}, "Outer");
    outer.addComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject& inner = rect(outer, {50, 50}, {100, 100}, "Inner");
    auto* innerGroup = inner.addComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Image* img = image(inner, {50, 50}, {10, 10});
    img->color.a = 0.8f;
    EXPECT_EQ(list().vertices.at(0).a, 51);  // 255 * 0.8 * 0.25
    innerGroup->ignoreParentGroups = true;
    // Without the outer group only 0.8 * 0.5 = 0.4 remains, and 0.4 * 255 = 102.
    EXPECT_EQ(list().vertices.at(0).a, 102);
    innerGroup->alpha = 0.0f;
    // At zero alpha the image is left out of the list altogether, yet it can still be hit, as the
    // raycast shows.
    EXPECT_TRUE(list().vertices.empty());
    EXPECT_EQ(ui.raycast({50, 50}), img) << "an invisible group still blocks unless it says otherwise";
}

TEST_F(UiImage, PreserveAspectFitsTheSprite) {
    GameObject& c = canvas();
    ImageStore::Id wide = ImageStore::global().add(vk::Image{4, 2, std::vector<uint8_t>(32, 255), 0, "ui-test-wide"});
    Image* img = image(c, {50, 50}, {100, 100});
    img->sprite = wide;
    img->preserveAspect = true;
    // The sprite is twice as wide as high, so the width of 100 is the limit. The height becomes
    // 50, centred on y 50, which gives 25 to 75.
    Bounds b = bounds(list());
    EXPECT_FLOAT_EQ(b.x0, 0);
    EXPECT_FLOAT_EQ(b.x1, 100);
    EXPECT_FLOAT_EQ(b.y0, 25);
    EXPECT_FLOAT_EQ(b.y1, 75);
}

TEST_F(UiImage, ListsComeInSortingOrderWithScreenPixels) {
    // The canvas with the higher order is created first, yet its list has to come last.
    GameObject& back = canvas(2);
    GameObject& front = canvas(-1);
    back.addComponent<CanvasScaler>()->referenceResolution = {400, 300};  // scale 2 on 800 x 600
    image(back, {10, 10}, {10, 10});
    image(front, {10, 10}, {10, 10});
    const auto& lists = ui.drawLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].sortOrder, -1);
    EXPECT_EQ(lists[1].sortOrder, 2);
    EXPECT_FLOAT_EQ(lists[1].scaleFactor, 2.0f);
    // The image ends at 10 + 5 = 15 canvas units, and scale 2 makes that 30 pixels. The other
    // canvas has no scaler and stays at 15.
    EXPECT_FLOAT_EQ(bounds(lists[1].list).x1, 30.0f);
    EXPECT_FLOAT_EQ(bounds(lists[0].list).x1, 15.0f);
}

TEST_F(UiImage, WorldSpaceCanvasKeepsCanvasUnits) {
    GameObject& c = canvas();
    auto* cv = c.getComponent<Canvas>();
    cv->renderMode = Canvas::RenderMode::WorldSpace;
    c.getComponent<RectTransform>()->sizeDelta = {200, 100};
    c.transform().setPosition({1, 2, 3});
    GameObject& bar = rect(c, {0, 0}, {50, 10});
    auto* rt = bar.getComponent<RectTransform>();
    // rect() anchors to the bottom-left corner. Moving both anchors to the middle centres the bar
    // on the canvas, so its x runs from -25 to 25 around the canvas's own origin.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    bar.addComponent<Image>();
    const auto& lists = ui.drawLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].worldSpace);
    // Column 3 of the matrix holds the translation, so the canvas position appears here and not in
    // the vertices.
    EXPECT_FLOAT_EQ(lists[0].canvasToWorld[3][0], 1.0f);
    Bounds b = bounds(lists[0].list);
    EXPECT_FLOAT_EQ(b.x0, -25);
    EXPECT_FLOAT_EQ(b.x1, 25);
    EXPECT_FLOAT_EQ(b.y0, -5);
    EXPECT_EQ(ui.raycast({400, 300}), nullptr) << "world-space canvases take no screen pointer";
}

}  // namespace
