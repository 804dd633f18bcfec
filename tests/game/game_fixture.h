// A game state on a fresh data folder with a pinned calendar.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "online/DBHandler.h"
#include "platform/http/scripted_http_client.h"
#include "platform/calendar.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "support/test_support.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::resetForTesting();
        vk::paths::setDataDirOverride(dir.path());
        vk::calendar::setNowForTesting(vk::calendar::localDate(2026, 3, 10));
        vk::Random::seed(1234);
        GameManager::fileLocation = (dir.path() / "player_arcade2.dat").string();
        // A new record registers the player with the leaderboard; keep that off the network.
        http = std::make_shared<vk::ScriptedHttpClient>();
        vk::setHttpClient(http);
    }
    void TearDown() override {
        DBHandler::resetForTesting();
        vk::setHttpClient(nullptr);
        GameManager::resetForTesting();
        vk::paths::setDataDirOverride({});
        vk::calendar::setNowForTesting(std::nullopt);
    }

    // Moves the pinned clock to another local date.
    static void setToday(int year, int month, int day) {
        vk::calendar::setNowForTesting(vk::calendar::localDate(year, month, day));
    }

    std::filesystem::path savePath() const { return GameManager::fileLocation; }

    // A record on disk whose tutorials are all done, read by a level's own
    // start-up as a player's would be (the level then plays no tutorial).
    void saveRecordWithTutorialsDone() {
        GameManager::Load();
        ASSERT_TRUE(GameManager::playerData);
        TutorialsData& t = GameManager::playerData->TutorialsData;
        for (bool* done : {&t.basicTutorialCompleted, &t.nukeTutorialCompleted, &t.upgradeTutorialCompleted,
                           &t.joystickAimTutorialCompleted, &t.grenadeTutorialCompleted, &t.spawnTutorialCompleted,
                           &t.freezeTutorialCompleted})
            *done = true;
        GameManager::Save();
        GameManager::playerData.reset();
    }

    testing_support::TempDir dir;
    std::shared_ptr<vk::ScriptedHttpClient> http;
};
