#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "render/render_fixture.h"
#include "support/hud_peers.h"
#include "ui/DefeatScreen.h"
#include "ui/FeedbackBox.h"
#include "ui/HpPanel.h"
#include "ui/HudStyle.h"
#include "ui/LevelHud.h"
#include "ui/PowerButton.h"
#include "ui/UI_game.h"
#include "ui/UpgradeBtn.h"
#include "ui/UpgradesPanel.h"

namespace {

using render_test::Pixels;

// The level HUD alone over a dark backdrop, as an arcade rifle level starts
// it, with a message on the feedback line; written to hud.png to look at.
class HudRender : public render_test::RenderTest {
protected:
    std::pair<int, int> windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ui = std::make_unique<vk::ui::UiSystem>(*engine);
        ui->setScreenSize(1280, 720);
        vk::GameObject& cam = scene().createObject("Camera");
        cam.addComponent<vk::Camera>()->backgroundColor = {0.23f, 0.30f, 0.25f, 1.0f};
    }
    void TearDown() override {
        ui.reset();
        RenderTest::TearDown();
        vk::Resources::setAssetsFolder({});
    }
    std::unique_ptr<vk::ui::UiSystem> ui;
};

TEST_F(HudRender, ArcadeHudIsDrawnReadably) {
    UI_game* hud = ui::buildLevelHud(scene());
    UI_game::LevelFacts level;
    level.arcadeRules = level.arcadeLevel = true;
    level.arcadeType = LevelManager::ArcadeTypes::RIFLE;
    hud->initGame(level);
    engine->runFrames(2);
    hud->hpPanelArcade.get()->initArcade(72.0f);
    hud->showFeedback("Wave 1", 3.0f);
    hud->powerButton1.get()->enable();
    engine->runFrames(2);
    Pixels p = frame();
    EXPECT_TRUE(vk::saveScreenshot(std::string(VANTORAK_BINARY_DIR) + "/hud.png"));

    // The heart of the hit points is vermillion, near the top-left corner.
    vk::Vec2 heart = hud->hpPanelArcade.get()->heartObject.get()->getComponent<vk::ui::RectTransform>()->screenRect().center();
    const uint8_t* h = p.at(static_cast<int>(heart.x), static_cast<int>(heart.y));
    EXPECT_GT(h[0], 180);
    EXPECT_LT(h[2], 60);
    // Light text is drawn in the hit-point number and on the feedback line.
    auto brightIn = [&](const vk::ui::UiRect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.yMin); y < static_cast<int>(r.yMax); ++y)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x)
                if (p.at(x, y)[0] > 200 && p.at(x, y)[1] > 200) ++n;
        return n;
    };
    EXPECT_GT(brightIn(hud->hpPanelArcade.get()->hpText.get()->rectTransform()->screenRect()), 30);
    EXPECT_GT(brightIn(hud->feedbackText.get()->text.get()->rectTransform()->screenRect()), 30);
    // The ability button stands out from the backdrop.
    vk::Vec2 b2 = hud->powerButton2.get()->getComponent<vk::ui::RectTransform>()->screenRect().center();
    EXPECT_FALSE(p.near(static_cast<int>(b2.x) + 45, static_cast<int>(b2.y), 59, 77, 64, 12));
}

// The arcade defeat screen with the upgrades panel slid in under its
// buttons, as a defeat with three coins leaves it; written to
// defeat_upgrades.png to look at.
TEST_F(HudRender, ArcadeDefeatShowsTheUpgradesUnderItsButtons) {
    GameManager::playerData = std::make_shared<PlayerData>();
    GameManager::playerData->profileData.numCoins = 3;
    GameManager::playerData->TutorialsData.upgradeTutorialCompleted = true;
    UI_game* hud = ui::buildLevelHud(scene());
    UI_game::LevelFacts level;
    level.arcadeRules = level.arcadeLevel = true;
    level.arcadeType = LevelManager::ArcadeTypes::RIFLE;
    level.score = 1250.0f;
    hud->initGame(level);
    engine->runFrames(2);
    hud->defeatScreenArcade.get()->arcadeRecordText.get()->text = "4100";
    hud->initGameOver(false, level);
    engine->runFrames(80);  // the fade and the slide are over
    Pixels p = frame();
    EXPECT_TRUE(vk::saveScreenshot(std::string(VANTORAK_BINARY_DIR) + "/defeat_upgrades.png"));
    GameManager::playerData.reset();

    auto brightIn = [&](const vk::ui::UiRect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.yMin); y < static_cast<int>(r.yMax); ++y)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x)
                if (p.at(x, y)[0] > 200 && p.at(x, y)[1] > 200) ++n;
        return n;
    };
    UpgradesPanel* panel = hud->upgradesPanel.get();
    // The score, the upgrade's name and its value are drawn as light text.
    EXPECT_GT(brightIn(hud->defeatScreenArcade.get()->arcadeText.get()->rectTransform()->screenRect()), 30);
    EXPECT_GT(brightIn(panel->headerText.get()->rectTransform()->screenRect()), 30);
    // The buy button is in its enabled colour: three coins pay the first level.
    UpgradeBtn* buy = panel->upgradeBtn.get();
    vk::Vec2 b = buy->getComponent<vk::ui::RectTransform>()->screenRect().center();
    const uint8_t* c = p.at(static_cast<int>(b.x) + 110, static_cast<int>(b.y));
    EXPECT_GT(c[1], 150) << "the buy button is not bluish green";
    EXPECT_LT(c[0], 60);
}

}  // namespace
