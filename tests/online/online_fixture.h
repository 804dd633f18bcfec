// A player record on a fresh data folder, a clean leaderboard client with its
// status events collected (as delivered by dispatchStatus), and short network
// timeouts.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "online/DBHandler.h"
#include "platform/calendar.h"
#include "platform/http/http_client.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "support/test_support.h"

// The leaderboard client, game manager and settings are shared by the whole process, so they are
// reset both before and after a test, and leftovers from an earlier one do no harm. No server
// address is set here; a test calls useUrl() first, then makes its requests, then waitIdle(), and
// only then reads statuses().
class OnlineFixture : public ::testing::Test {
protected:
    static constexpr const char* kPassKey = "Zq7-pass-KEY-0123456789";

    void SetUp() override {
        DBHandler::resetForTesting();
        GameManager::resetForTesting();
        vk::Settings::global().clear();
        // Redirects files to the temporary folder, so a test does not touch a real save. The
        // folder is a member and outlives TearDown.
        vk::paths::setDataDirOverride(dir.path());
        // A fixed day keeps results that depend on the date the same on every run.
        vk::calendar::setNowForTesting(vk::calendar::localDate(2026, 3, 10));
        vk::Settings::global().set(vk::settings::kLeaderboardPassKey, kPassKey);
        vk::Settings::global().set(vk::settings::kLeaderboardConnectTimeoutMs, "1000");
        vk::Settings::global().set(vk::settings::kLeaderboardTimeoutMs, "2000");
        GameManager::fileLocation = (dir.path() / "player.dat").string();
        auto data = std::make_shared<PlayerData>();
        data->profileData.publicResults = true;
        data->profileData.playerName = "Ann";
        data->profileData.playerGUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
        data->profileData.playerCharacterID = 2;
        data->profileData.numCoins = 42;
        data->unlockedVehicles = {1, 4, 7};
        // The three daily bests differ, so a mix-up between modes shows in the values.
        data->arcadeData.dailyBestTank = 7;
        data->arcadeData.dailyBestRifle = 9;
        data->arcadeData.dailyBestSniper = 11;
        GameManager::playerData = data;
        // The handler captures the fixture, so it must not be called once the fixture is gone.
        DBHandler::OnUpdateStatus.add([this](const void*, const ProgressEventArgs& e) {
            std::lock_guard lock(statusMutex);
            statusList.push_back(e.Status);
        });
    }

    void TearDown() override {
        // The client is reset first, while the settings, the player record and the data folder
        // override are still in place.
        DBHandler::resetForTesting();
        vk::setHttpClient(nullptr);
        GameManager::resetForTesting();
        vk::Settings::global().clear();
        vk::paths::setDataDirOverride({});
        vk::calendar::setNowForTesting(std::nullopt);
    }

    void useUrl(const std::string& url) { vk::Settings::global().set(vk::settings::kLeaderboardUrl, url); }

    // Waits for the queue to drain, then delivers its statuses here, as a
    // frame would on the main thread.
    void waitIdle() {
        // On a timeout the ASSERT leaves this helper, so no statuses are delivered, but the
        // calling test goes on.
        ASSERT_TRUE(DBHandler::waitIdle(std::chrono::seconds(10)));
        DBHandler::dispatchStatus();
    }

    std::vector<std::string> statuses() {
        // Returns a copy made under the lock, so the caller can go through it while further
        // statuses are added.
        std::lock_guard lock(statusMutex);
        return statusList;
    }

    testing_support::TempDir dir;
    std::mutex statusMutex;
    std::vector<std::string> statusList;
};
