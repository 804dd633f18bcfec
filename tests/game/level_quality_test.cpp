// The graphics quality a level start leaves: on the skirmish level (no
// tutorial) the record's setting ends at MEDIUM whatever it was before, the
// engine draws at its medium level, and the game area's lights cast soft
// shadows unless a distance activator switches them, which cast none.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/skirmish.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game_fixture.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/quality.h"
#include "platform/settings.h"
#include "support/headless_game.h"
#include "visuals/DistanceActivator.h"

namespace {

using Q = GameManager::QualitySettings;

class QualityStartTest : public GameFixture, public ::testing::WithParamInterface<Q> {
protected:
    void TearDown() override {
        game.reset();
        vk::Quality::setLevel(1);
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }
    std::unique_ptr<testing_support::HeadlessGame> game;
};

TEST_P(QualityStartTest, ALevelStartOutsideATutorialEndsAtMedium) {
    vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
    GameManager::gameMode = GameManager::GameModes::CAMPAIGN;
    saveRecordWithTutorialsDone();
    GameManager::Load();
    GameManager::playerData->qualitySettings = GetParam();
    GameManager::Save();
    GameManager::playerData.reset();
    vk::Quality::setLevel(GetParam() == Q::HIGH ? 2 : 0);

    game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessGame::Options{.seed = 7});
    game->load(kSkirmishScene);
    LevelManager* level = LevelManager::instance.get();
    ASSERT_TRUE(level);
    GameArea* area = level->gameArea.get();
    ASSERT_TRUE(area);
    // A lamp that goes dark at a distance, put there before the start runs.
    vk::GameObject& lamp = game->scene().createObject("Lamp", &area->transform());
    auto* lampLight = lamp.addComponent<vk::Light>();
    lampLight->shadows = vk::LightShadows::Hard;
    lamp.addComponent<DistanceActivator>();
    vk::GameObject& torch = game->scene().createObject("Torch", &area->transform());
    torch.setActive(false);
    auto* torchLight = torch.addComponent<vk::Light>();
    game->stepSeconds(0.5);

    ASSERT_FALSE(level->isTutorial);
    ASSERT_TRUE(GameManager::playerData);
    EXPECT_EQ(GameManager::playerData->qualitySettings, Q::MEDIUM);
    EXPECT_EQ(vk::Quality::level(), 1);
    EXPECT_EQ(lampLight->shadows, vk::LightShadows::None);
    EXPECT_EQ(torchLight->shadows, vk::LightShadows::Soft) << "inactive lights too";
    DistanceActivator* d = lamp.getComponent<DistanceActivator>();
    EXPECT_FLOAT_EQ(d->minDistance, 8.0f);
    EXPECT_FLOAT_EQ(d->minDistanceFar, 13.5f);
}

INSTANTIATE_TEST_SUITE_P(Before, QualityStartTest, ::testing::Values(Q::UNSET, Q::LOW, Q::HIGH),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

}  // namespace
