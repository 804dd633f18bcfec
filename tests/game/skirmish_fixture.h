// The skirmish test level loaded headless under campaign rules, on a record
// whose tutorials are done, with the leaderboard off: the world the combat
// scenario tests play in.
#pragma once

#include <memory>

#include "content/scenes/skirmish.h"
#include "game/GameManager.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "platform/settings.h"
#include "support/headless_game.h"

class SkirmishFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        GameManager::gameMode = GameManager::GameModes::CAMPAIGN;
        saveRecordWithTutorialsDone();
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessGame::Options{.seed = 7});
        game->load(kSkirmishScene);
        game->stepSeconds(0.5);
    }
    void TearDown() override {
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    LevelManager& level() { return *LevelManager::instance.get(); }

    std::unique_ptr<testing_support::HeadlessGame> game;
};
