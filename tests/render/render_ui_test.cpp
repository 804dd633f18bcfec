/*
 * Checks where UI images land in the rendered frame, for a canvas laid over the screen and for one
 * standing in the world. The fixture puts a camera with a black background at z = -5, so a pixel
 * that no image covers reads as black. Each test builds a canvas, hangs images on it by their
 * anchors, takes a frame and compares single pixels.
 */
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "render/render_fixture.h"

namespace {

using render_test::Pixels;
using render_test::RenderTest;

class UiRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ui = std::make_unique<vk::ui::UiSystem>(*engine);
        vk::GameObject& cam = scene().createObject("Camera");
        cam.transform().setPosition({0.0f, 0.0f, -5.0f});
        cam.addComponent<vk::Camera>()->backgroundColor = vk::Color::black();
    }
    void TearDown() override {
        ui.reset();
        RenderTest::TearDown();
    }

    // The size matters to the world canvas; the overlay test passes zero and still expects its
    // images to cover fractions of the screen.
    vk::GameObject& canvas(vk::ui::Canvas::RenderMode mode, vk::Vec2 size) {
        vk::GameObject& go = scene().createObject("Canvas");
        auto* rt = go.addComponent<vk::ui::RectTransform>();
        rt->sizeDelta = size;
        go.addComponent<vk::ui::Canvas>()->renderMode = mode;
        return go;
    }
    vk::ui::Image& image(vk::GameObject& parent, vk::Vec2 anchorMin, vk::Vec2 anchorMax, vk::Color c) {
        vk::GameObject& go = scene().createObject("Image", &parent.transform());
        auto* rt = go.addComponent<vk::ui::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        // With no extra size the rectangle is exactly the span between the two anchors.
        rt->sizeDelta = {0.0f, 0.0f};
        auto* img = go.addComponent<vk::ui::Image>();
        img->color = c;
        return *img;
    }

    std::unique_ptr<vk::ui::UiSystem> ui;
};

TEST_F(UiRender, ScreenCanvasDrawsOverTheSceneWithOriginBottomLeft) {
    vk::GameObject& c = canvas(vk::ui::Canvas::RenderMode::ScreenSpaceOverlay, {0, 0});
    // The left half red, the bottom-right quarter blue.
    image(c, {0.0f, 0.0f}, {0.5f, 1.0f}, {1, 0, 0, 1});
    image(c, {0.5f, 0.0f}, {1.0f, 0.5f}, {0, 0, 1, 1});
    Pixels p = frame();
    EXPECT_TRUE(p.near(kWidth / 4, kHeight / 2, 255, 0, 0));
    // These two samples fix the direction of y: with the origin at the top, blue would show at
    // three quarters of the height and both would fail.
    EXPECT_TRUE(p.near(kWidth * 3 / 4, kHeight / 4, 0, 0, 255));
    EXPECT_TRUE(p.near(kWidth * 3 / 4, kHeight * 3 / 4, 0, 0, 0));
}

TEST_F(UiRender, WorldCanvasStandsInTheScene) {
    vk::GameObject& c = canvas(vk::ui::Canvas::RenderMode::WorldSpace, {200, 200});
    c.transform().setLocalScale(vk::Vec3(0.01f));  // a 2 m square at the origin
    image(c, {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 1, 0, 1});
    Pixels p = frame();
    EXPECT_TRUE(p.near(kWidth / 2, kHeight / 2, 0, 255, 0));
    // A black corner shows that the canvas keeps its own size instead of filling the screen.
    EXPECT_TRUE(p.near(2, 2, 0, 0, 0));
    // Behind the camera it is not drawn.
    c.transform().setPosition({0.0f, 0.0f, -10.0f});
    // The camera is at z = -5, so z = -10 is behind it. A new frame is needed because p was taken
    // before the move.
    EXPECT_TRUE(frame().near(kWidth / 2, kHeight / 2, 0, 0, 0));
}

}  // namespace
