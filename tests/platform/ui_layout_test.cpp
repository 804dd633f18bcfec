/*
 * Checks how canvases scale to the screen and how anchors, pivots, offsets and scales turn into
 * rects. Tests set the layout fields directly and then call ui.drawLists(), which brings the
 * layout up to date before scale factors and rects are read. canvasRect() is compared in canvas
 * units and screenRect() in pixels, and the last test goes the other way, from screen points to
 * local ones.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui_test_scene.h"

namespace {

using namespace vk;
using namespace vk::ui;
using vk::ui::Image;

class UiLayout : public ui_test::UiScene {};

// Compares each edge separately, so a failure names the edge that moved; the tolerance leaves room
// for float rounding.
void expectRect(const UiRect& r, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(r.xMin, x0, 1e-3f);
    EXPECT_NEAR(r.yMin, y0, 1e-3f);
    EXPECT_NEAR(r.xMax, x1, 1e-3f);
    EXPECT_NEAR(r.yMax, y1, 1e-3f);
}

TEST_F(UiLayout, ScalerMapsTheReferenceResolution) {
    struct Case {
        int screenW, screenH;
        float match;
        float scale;
    };
    // The match value blends the logarithms of the two ratios. For 1600 x 600 the ratios are 2 and
    // 1, so halfway gives 2^0.5 = 1.414. For 400 x 1200 they are 0.5 and 2, whose logarithms
    // cancel to give 1, where a plain average would give 1.25.
    const Case cases[] = {
        {800, 600, 0.0f, 1.0f},    // the reference itself
        {1600, 1200, 0.5f, 2.0f},  // twice as large either way
        {1600, 600, 0.0f, 2.0f},   // wider: matching width follows it
        {1600, 600, 1.0f, 1.0f},   // matching height ignores it
        {1600, 600, 0.5f, 1.41421356f},  // halfway in log space
        {400, 1200, 0.5f, 1.0f},
    };
    GameObject& c = canvas();
    auto* scaler = c.addComponent<CanvasScaler>();
    scaler->referenceResolution = {800, 600};
    auto* canvasComp = c.getComponent<Canvas>();
    // A bottom-right corner button laid out for the reference screen.
    GameObject& corner = rect(c, {0, 0}, {100, 50});
    auto* rt = corner.getComponent<RectTransform>();
    // With anchors and pivot all on the bottom-right corner and a zero offset, the widget's own
    // corner stays on the screen's corner at any size.
    rt->anchorMin = rt->anchorMax = {1.0f, 0.0f};
    rt->pivot = {1.0f, 0.0f};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screenW << "x" << k.screenH << " match " << k.match);
        scaler->matchWidthOrHeight = k.match;
        ui.setScreenSize(k.screenW, k.screenH);
        ui.drawLists();
        EXPECT_NEAR(canvasComp->scaleFactor(), k.scale, 1e-4f);
        // The canvas size is the screen divided by the scale, so multiplying back must give the
        // screen even when the shape differs from the reference.
        EXPECT_NEAR(canvasComp->size().x * k.scale, k.screenW, 1e-2f);
        EXPECT_NEAR(canvasComp->size().y * k.scale, k.screenH, 1e-2f);
        // The corner widget stays in the corner at its scaled size.
        expectRect(rt->screenRect(), k.screenW - 100 * k.scale, 0, static_cast<float>(k.screenW), 50 * k.scale);
    }
}

TEST_F(UiLayout, ConstantPixelSizeAndNoScaler) {
    GameObject& c = canvas();
    ui.drawLists();
    EXPECT_FLOAT_EQ(c.getComponent<Canvas>()->scaleFactor(), 1.0f);
    auto* scaler = c.addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    ui.drawLists();
    EXPECT_FLOAT_EQ(c.getComponent<Canvas>()->scaleFactor(), 2.0f);
    // In this mode the factor is used as given, so the 800 x 600 screen becomes 800 / 2 by 600 / 2
    // canvas units.
    expectRect(c.getComponent<RectTransform>()->canvasRect(), 0, 0, 400, 300);
}

TEST_F(UiLayout, AnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        UiRect expected;  // in a 400 x 200 parent at (100, 100)
    };
    // The size is sizeDelta plus the parent's span between the anchors, so a negative delta makes
    // margins: 400 - 20 = 380 wide around x 300 gives 110 to 490. With equal anchors sizeDelta is
    // the size itself. In the top-left row the pivot sits at (100 + 5, 300 - 5), and the rect
    // extends 40 right and 20 down from there.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 190, 320, 210}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {40, 20}, {290, 185, 330, 205}},
        {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {40, 20}, {105, 275, 145, 295}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100, 500, 300}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 105, 490, 295}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {100, 100, 500, 130}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {300, 100, 500, 300}},
    };
    GameObject& c = canvas();
    GameObject& parent = rect(c, {300, 200}, {400, 200}, "Parent");
    GameObject& child = rect(parent, {0, 0}, {0, 0}, "Child");
    auto* rt = child.getComponent<RectTransform>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The child is reused, so every row sets all five fields and nothing carries over from the
        // row before.
        rt->anchorMin = k.anchorMin;
        rt->anchorMax = k.anchorMax;
        rt->pivot = k.pivot;
        rt->anchoredPosition = k.anchored;
        rt->sizeDelta = k.sizeDelta;
        ui.drawLists();
        expectRect(rt->canvasRect(), k.expected.xMin, k.expected.yMin, k.expected.xMax, k.expected.yMax);
    }
}

TEST_F(UiLayout, ScaleIsAboutThePivotAndCarriesToChildren) {
    GameObject& c = canvas();
    GameObject& parent = rect(c, {200, 200}, {100, 100}, "Parent");
    GameObject& child = rect(parent, {75, 50}, {10, 10}, "Child");  // right of the parent's centre
    parent.transform().setLocalScale({2, 2, 1});
    ui.drawLists();
    // The pivot is the centre at (200, 200), so doubling the 100 x 100 rect moves each edge 50
    // outwards. Scaling from a corner would shift the centre.
    expectRect(parent.getComponent<RectTransform>()->canvasRect(), 100, 100, 300, 300);
    // The child's centre moves from 25 right of the pivot to 50, its size doubles.
    expectRect(child.getComponent<RectTransform>()->canvasRect(), 240, 190, 260, 210);
}

TEST_F(UiLayout, ScreenPointsMapBackToLocalPoints) {
    GameObject& c = canvas();
    c.addComponent<CanvasScaler>()->referenceResolution = {400, 300};  // 2 screen pixels per unit
    GameObject& stick = rect(c, {100, 100}, {80, 80});
    stick.transform().setLocalScale({0.5f, 0.5f, 1});
    auto* rt = stick.getComponent<RectTransform>();
    // Lays the scene out before any point is mapped.
    ui.drawLists();
    struct Case {
        Vec2 screen, local;
    };
    // Local points are measured from the pivot, which is at (100, 100) units or pixel (200, 200).
    // Going 40 pixels right is 20 canvas units, and dividing by the stick's own scale of 0.5 gives
    // 40 local units.
    const Case cases[] = {{{200, 200}, {0, 0}}, {{240, 200}, {40, 0}}, {{180, 220}, {-20, 20}}};
    for (const Case& k : cases) {
        Vec2 local = rt->screenToLocal(k.screen);
        EXPECT_NEAR(local.x, k.local.x, 1e-4f);
        EXPECT_NEAR(local.y, k.local.y, 1e-4f);
    }
}

}  // namespace
