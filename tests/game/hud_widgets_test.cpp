// The HUD's pieces on their own: hit points, the feedback line, the bars and
// the world-space widgets.
#include <gtest/gtest.h>

#include "game/hud_fixture.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/CrateSpawningBar.h"
#include "ui/DifficultyPanel.h"
#include "ui/FeedbackBox.h"
#include "ui/HealthBar.h"
#include "ui/HpPanel.h"
#include "ui/HpPanelItem.h"
#include "ui/ProgressBar.h"
#include "ui/TargetCircle.h"

using HudWidgets = HudFixture;

// setupList hides the items and picks heart or armour; initList then shows items 1 to maxHp and
// sets alpha 1 for full ones, 0.35 for the others. For 2.5 of 3, items 1 and 2 are full, item 3 is
// shown faint and items 4 to 10 stay hidden.
TEST_F(HudWidgets, HeartsShowHitPointsOutOfTheMaximum) {
    HpPanel* hearts = hud->hpPanel.get();
    ASSERT_TRUE(hearts);
    ASSERT_EQ(hearts->hpItems.size(), 10u);
    struct Case {
        float hp, maxHp;
        int full;    // items at alpha 1
        int shownAtLeast;  // items 1..maxHp are shown
    } cases[] = {
        {3, 5, 3, 5},
        {5, 5, 5, 5},
        {0, 4, 0, 4},
        {2.5f, 3, 2, 3},  // a half heart is not a full one
        {7, 10, 7, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hp << " of " << c.maxHp);
        // Needed before each initList, which shows items but hides none: without it the items from
        // 5 of 5 would still be visible in the 0 of 4 row.
        hearts->setupList(false);
        for (const auto& item : hearts->hpItems) EXPECT_FALSE(item.get()->gameObject().activeSelf());
        hearts->initList(c.hp, c.maxHp);
        int full = 0, shown = 0;
        for (size_t i = 0; i < hearts->hpItems.size(); ++i) {
            HpPanelItem* item = hearts->hpItems[i].get();
            // Hidden items are checked and counted too, so those above the maximum must also be at
            // 0.35; one left at alpha 1 would push the count of full items above the expected
            // number.
            const float alpha = item->cg.get()->alpha;
            EXPECT_TRUE(alpha == 1.0f || alpha == 0.35f);
            full += alpha == 1.0f;
            shown += item->gameObject().activeSelf();
            EXPECT_EQ(item->gameObject().activeSelf(), static_cast<float>(i + 1) <= c.maxHp) << "item " << i + 1;
            EXPECT_TRUE(item->heartImage.get()->gameObject().activeSelf());
            EXPECT_FALSE(item->armorImage.get()->gameObject().activeSelf());
        }
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(shown, c.shownAtLeast);
    }
    // The same items serve for armour: true swaps which of the two images is active, and neither
    // setting shows both.
    hearts->setupList(true);
    EXPECT_TRUE(hearts->hpItems[0].get()->armorImage.get()->gameObject().activeSelf());
    EXPECT_FALSE(hearts->hpItems[0].get()->heartImage.get()->gameObject().activeSelf());
}

TEST_F(HudWidgets, ItemsAboveTheMaximumKeepTheirVisibility) {
    HpPanel* hearts = hud->hpPanel.get();
    hearts->setupList(false);
    hearts->initList(5, 5);
    // Item 5 was shown by the first call and lies above the new maximum of 3, yet stays visible.
    // Code that lowers the maximum and wants the extra items gone has to call setupList first.
    hearts->initList(2, 3);
    EXPECT_TRUE(hearts->hpItems[4].get()->gameObject().activeSelf()) << "a lower maximum hides nothing";
}

// The limit is inclusive: 25 is already critical, 26 is not. The text carries decimals only where
// the value has them, so 25 reads "25" and 12.5 reads "12.5".
TEST_F(HudWidgets, ArcadeHitPointsAreANumberTurningCriticalAtAQuarter) {
    HpPanel* hp = hud->hpPanelArcade.get();
    ASSERT_TRUE(hp);
    struct Case {
        float hp;
        const char* text;
        bool critical;
    } cases[] = {{100, "100", false}, {26, "26", false}, {25, "25", true}, {3, "3", true}, {0, "0", true},
                 {12.5f, "12.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        hp->initArcade(c.hp);
        EXPECT_EQ(hp->hpText.get()->text, c.text);
        EXPECT_EQ(hp->hpText.get()->color, c.critical ? hp->colorCritical : hp->colorDefault);
    }
    // Without two different colours the comparisons in the loop would pass whichever one the panel
    // chose.
    EXPECT_NE(hp->colorCritical, hp->colorDefault);
}

TEST_F(HudWidgets, AHeartNotificationPulsesOnceFromScaleOne) {
    HpPanel* hp = hud->hpPanelArcade.get();
    vk::Transform& heart = hp->heartObject.get()->transform();
    // A scale other than 1, as a pulse cut short would leave it. notifyHeart has to reset it at
    // once, before any frame runs, so that repeated notifications do not add up to an ever larger
    // heart.
    heart.setLocalScale(vk::Vec3(1.3f));
    hp->notifyHeart();
    EXPECT_FLOAT_EQ(heart.localScale().x, 1.0f);
    // Nine frames in, the pulse is near its peak of 1.4; the tolerance allows for the peak falling
    // between frames. Half a second later it must be back at exactly 1 and not start over.
    seconds(0.15f);
    EXPECT_NEAR(heart.localScale().x, 1.4f, 0.03f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(heart.localScale().x, 1.0f);
}

TEST_F(HudWidgets, FeedbackLineShowsUpperCaseThenFadesOverPointFourSeconds) {
    hud->initGame(campaign());
    FeedbackBox* box = hud->feedbackText.get();
    ASSERT_TRUE(box);
    hud->showFeedback("Get to the chopper!", 2.5f);
    EXPECT_EQ(box->text.get()->text, "GET TO THE CHOPPER!");
    EXPECT_TRUE(box->gameObject().activeSelf());
    struct Row {
        float at;  // seconds after the show
        float alphaMin, alphaMax;
        bool active;
    } rows[] = {
        {2.4f, 1.0f, 1.0f, true},
        {2.6f, 0.5f, 0.99f, false},  // fading
        {3.0f, 0.0f, 0.0f, false},
    };
    float elapsed = 0.0f;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.at);
        // The rows hold times since the show, so only the difference is run: 144 frames, then 12,
        // then 24. The message stands for 2.5 s and fades until 2.9 s, which puts the second row
        // 0.1 s into the fade. isActive drops as the fade begins, not when it ends.
        seconds(r.at - elapsed);
        elapsed = r.at;
        const float a = box->cg.get()->alpha;
        EXPECT_GE(a, r.alphaMin);
        EXPECT_LE(a, r.alphaMax);
        EXPECT_EQ(box->isActive, r.active);
    }
    EXPECT_TRUE(box->gameObject().activeSelf()) << "the box stays, transparent";
}

TEST_F(HudWidgets, ANewMessageDuringTheFadeEndsItAtFullAlpha) {
    FeedbackBox* box = hud->feedbackText.get();
    hud->showFeedback("first", 0.1f);
    // The first message stands for 0.1 s, so at 0.3 s its 0.4 s fade is about half done.
    seconds(0.3f);
    ASSERT_LT(box->cg.get()->alpha, 1.0f);
    hud->showFeedback("second", 3.0f);
    // Runs past the point where the first fade would have finished, 0.5 s after the first show. A
    // fade still running beside the new message would have pulled the alpha down by now.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(box->cg.get()->alpha, 1.0f);
    EXPECT_EQ(box->text.get()->text, "SECOND");
}

// The fill is progress over target, held at 1 from above, and a target of 0 gives 0 instead of a
// division by zero. The percentage is cut off, not rounded: 2.999 of 3 is 99.97 percent and reads
// "99%", so "100%" appears only when the target is reached.
TEST_F(HudWidgets, BarsFillByTheirShare) {
    CrateSpawningBar* crates = hud->crateSpawningBar.get();
    DifficultyPanel* difficulty = hud->difficultyPanel.get();
    struct Case {
        float progress, target;
        float fill;
        const char* text;
    } cases[] = {{0, 1, 0, "0%"}, {1.5f, 3, 0.5f, "50%"}, {2.999f, 3, 0.99966f, "99%"}, {4, 3, 1, "100%"},
                 {1, 0, 0, "0%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.progress << "/" << c.target);
        crates->updateProgress(c.progress, c.target);
        EXPECT_NEAR(crates->progressImage.get()->fillAmount, c.fill, 1e-4f);
        EXPECT_EQ(crates->progressText.get()->text, c.text);
    }
    crates->resetProgress();
    EXPECT_EQ(crates->progressText.get()->text, "0%");

    difficulty->updateProgress(0.4f);
    EXPECT_FLOAT_EQ(difficulty->progressImage.get()->fillAmount, 0.4f);
    // The difficulty panel takes a ready share instead of two numbers, but holds it at 1 in the
    // same way. init then empties the bar, so it must come before the progress it should show.
    difficulty->updateProgress(1.7f);
    EXPECT_FLOAT_EQ(difficulty->progressImage.get()->fillAmount, 1.0f);
    difficulty->init(3);
    EXPECT_FLOAT_EQ(difficulty->progressImage.get()->fillAmount, 0.0f);
}

TEST_F(HudWidgets, ProgressBarJumpsOrMovesAtItsSpeed) {
    vk::GameObject& root = engine.scene().createObject("Bar", &hud->transform());
    root.addComponent<vk::ui::RectTransform>();
    vk::GameObject& remaining = engine.scene().createObject("Remaining", &root.transform());
    remaining.addComponent<vk::ui::RectTransform>();
    remaining.addComponent<vk::ui::Image>()->color = {0.2f, 0.6f, 0.4f, 1.0f};
    auto* bar = root.addComponent<ProgressBar>();
    // The panel and its image colour must be in place before init, which gives the panel its full
    // size of 375 by 105 and takes the bar's colour from that image.
    bar->remainingPanel = &remaining;
    bar->init();
    vk::ui::RectTransform* rt = remaining.getComponent<vk::ui::RectTransform>();
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 375.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 105.0f);
    EXPECT_EQ(bar->color, (vk::ui::Color{0.2f, 0.6f, 0.4f, 1.0f}));
    // With false the width changes inside the call, 0.5 x 375 = 187.5, and no frame is needed.
    // With true the call only sets the goal and the frames move the width towards it.
    bar->setSize(0.5f, false);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 187.5f);
    bar->setSize(1.0f, true);
    frames(60);  // one second at 260 / 1000 x 130 = 33.8 units a second
    EXPECT_NEAR(rt->sizeDelta.x, 187.5f + 33.8f, 0.5f);
    // About 153.7 units are left, which take some 4.5 s at 33.8 a second. The remaining time shows
    // that the bar stops at its goal and does not run beyond it.
    seconds(10.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 375.0f);
}

TEST_F(HudWidgets, HealthBarScalesItsProgressFromTheBackground) {
    vk::GameObject& root = engine.scene().createObject("HealthBar");
    vk::GameObject& bg = engine.scene().createObject("BG", &root.transform());
    vk::GameObject& progress = engine.scene().createObject("Progress", &root.transform());
    bg.transform().setLocalScale({2.0f, 0.2f, 1.0f});
    auto* bar = root.addComponent<HealthBar>();
    // Both transforms must be set before reset, which derives the full width from the background's
    // scale, 2.2 for a background 2.0 wide, and puts the progress at that width.
    bar->healthBarBG = &bg.transform();
    bar->healthBarProgress = &progress.transform();
    bar->reset();
    EXPECT_FLOAT_EQ(bar->maxWidth, 2.2f);
    EXPECT_FLOAT_EQ(progress.transform().localScale().x, 2.2f);
    struct Case {
        float value, scale;
    } cases[] = {{1.0f, 2.2f}, {0.5f, 1.1f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        // The scale is the share of the full width, so 0.5 gives 0.5 x 2.2 = 1.1. It is applied
        // within the call, with no frame in between. setScaling further down acts on the root
        // instead and so resizes the whole bar.
        bar->setProgress(c.value);
        EXPECT_FLOAT_EQ(progress.transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(bar->targetScale, c.scale);
    }
    bar->setScaling(0.5f);
    EXPECT_FLOAT_EQ(root.transform().localScale().x, 0.5f);
}

TEST_F(HudWidgets, TargetCircleTakesTheMaterialOfItsColour) {
    vk::GameObject& go = engine.scene().createObject("Circle");
    auto* renderer = go.addComponent<vk::MeshRenderer>();
    auto* circle = go.addComponent<TargetCircle>();
    // The circle changes the material on this renderer, so it is set before the first setupColor;
    // useDefaultMaterials supplies the materials the table compares with.
    circle->renderer = renderer;
    circle->useDefaultMaterials();
    using C = TargetCircle::CircleColors;
    struct Case {
        C colour;
        vk::MaterialPtr TargetCircle::*material;
    } cases[] = {{C::GREEN, &TargetCircle::material_green}, {C::DEFAULT, &TargetCircle::material_default},
                 {C::RED, &TargetCircle::material_red},     {C::BLUE, &TargetCircle::material_blue},
                 {C::FROZEN, &TargetCircle::material_frozen}};
    // Each row names a member of the circle and not a material, so the expected pointer is read
    // from this very circle at the time of the check.
    for (const auto& c : cases) {
        circle->setupColor(c.colour);
        EXPECT_EQ(renderer->sharedMaterial(), (circle->*c.material).get());
    }
    // Relies on FROZEN being the last row of the table: its material is still on the renderer, and
    // an unknown value has to leave it there. Reordering the rows means changing the expected
    // material too.
    circle->setupColor(static_cast<C>(9));
    EXPECT_EQ(renderer->sharedMaterial(), circle->material_frozen.get()) << "a value outside the list changes nothing";
    // Told apart by brightness too, not by hue alone.
    auto luma = [](const vk::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // The absolute difference leaves open which colour is the brighter one. Anyone changing the
    // default colours has to keep these gaps: more than 0.05 between green and red, more than 0.1
    // between blue and frozen.
    EXPECT_GT(std::abs(luma(circle->material_green->color) - luma(circle->material_red->color)), 0.05f);
    EXPECT_GT(std::abs(luma(circle->material_blue->color) - luma(circle->material_frozen->color)), 0.1f);
}
