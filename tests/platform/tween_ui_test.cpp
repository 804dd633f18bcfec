/*
 * Checks the tweens for UI components: the alpha of a CanvasGroup and the colour or alpha of an
 * Image. They write straight into the component's fields, which the tests read back half way and
 * at the end, and they end when that component is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

using namespace vk;

TEST(TweenUi, CanvasGroupFadesWhileTheGameIsPaused) {
    Engine engine;
    GameObject& overlay = engine.scene().createObject("overlay");
    auto* group = overlay.addComponent<ui::CanvasGroup>();
    group->alpha = 0.0f;
    bool shown = false;
    tween::alpha(*group, 1.0f, 0.3f).setIgnoreTimeScale().setOnComplete([&] { shown = true; });
    Time::setTimeScale(0.0f);
    // 0.3 s is 18 frames, so 9 are half way. With the time scale at 0, only setIgnoreTimeScale
    // lets the fade move.
    engine.runFrames(9);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    engine.runFrames(9);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(shown);
}

TEST(TweenUi, GraphicColourAndAlpha) {
    Engine engine;
    GameObject& g = engine.scene().createObject("icon");
    auto* image = g.addComponent<ui::Image>();
    image->color = ui::Color::white();
    tween::color(*image, ui::Color{1, 0, 0, 1}, 0.5f);
    engine.runFrames(15);
    EXPECT_NEAR(image->color.g, 0.5f, 1e-5f);
    engine.runFrames(15);
    EXPECT_EQ(image->color, (ui::Color{1, 0, 0, 1}));

    // InQuad has covered a quarter of the way at half time, so alpha is 1 - 0.25 = 0.75.
    tween::alpha(*image, 0.0f, 0.5f).setEase(Ease::InQuad);
    engine.runFrames(15);
    EXPECT_NEAR(image->color.a, 0.75f, 1e-5f);
    EXPECT_EQ(image->color.r, 1.0f) << "an alpha fade leaves the colour alone";
}

TEST(TweenUi, AFadeStopsWithItsComponent) {
    Engine engine;
    GameObject& g = engine.scene().createObject("panel");
    auto* group = g.addComponent<ui::CanvasGroup>();
    int updates = 0;
    Tween t = tween::alpha(*group, 0.0f, 1.0f).setOnUpdate([&](float) { ++updates; });
    engine.runFrames(10);
    // The component is the owner here, not its object: updates stop at 10 + 1 while the panel
    // stays in the scene. Left running, the 1 s fade would have reached 40 updates.
    destroy(*group);
    engine.runFrames(30);
    EXPECT_EQ(updates, 11);
    EXPECT_FALSE(t.isActive());
    EXPECT_NE(engine.scene().find("panel"), nullptr);
}
