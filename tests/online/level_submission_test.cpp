// The end of an arcade run against a real leaderboard server on 127.0.0.1:
// a new best is kept in the record, written to the save file at once and
// submitted; anything else is neither. The in-level high-score list and the
// top entries read the server's replies.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/level_score_fixture.h"
#include "local_server.h"
#include "online/HighscoresScreen.h"
#include "platform/core/time.h"
#include "platform/http/http_client.h"
#include "platform/settings.h"
#include "platform/ui/text.h"
#include "ui/DefeatScreen.h"

namespace {

using Mode = LevelManager::ArcadeTypes;

// Takes the level and HUD from the base fixture but sends leaderboard traffic to a loopback
// server. The server is a member, so it is running before SetUp reads its URL and is destroyed
// only after TearDown.
class LevelSubmission : public LevelScoreFixture {
protected:
    void SetUp() override {
        LevelScoreFixture::SetUp();
        // The new record's registration went to the scripted client; from
        // here on requests reach the local server.
        ASSERT_TRUE(DBHandler::waitIdle(std::chrono::seconds(10)));
        // Statuses left over from the registration are delivered now, before a test starts its own
        // requests.
        DBHandler::dispatchStatus();
        vk::setHttpClient(nullptr);
        auto& s = vk::Settings::global();
        s.set(vk::settings::kLeaderboardUrl, server.url());
        s.set(vk::settings::kLeaderboardPassKey, "Zq7-pass-KEY-0123456789");
        s.set(vk::settings::kLeaderboardConnectTimeoutMs, "1000");
        s.set(vk::settings::kLeaderboardTimeoutMs, "2000");
    }
    void TearDown() override {
        DBHandler::resetForTesting();
        vk::Settings::global().clear();
        // The high-score list sets the global time scale to 0, so it is put back here even when a
        // test stops with the list still open.
        vk::Time::setTimeScale(1.0f);
        LevelScoreFixture::TearDown();
    }

    // Returns a reference, so a row can plant the old best through it and later read the new one,
    // both in the live record and in the copy read from disk. RIFLE leaves the switch and takes
    // the final return, which gives every path a value.
    static float& bestOf(PlayerData& d, Mode m) {
        switch (m) {
            case Mode::TANK: return d.arcadeData.highscoreTank;
            case Mode::SNIPER: return d.arcadeData.highscoreSniper;
            case Mode::RIFLE: break;
        }
        return d.arcadeData.highscoreRifle;
    }

    // Picks the recorded posts with the given action and skips those without one, so other traffic
    // does not disturb the counts. The result is a copy and stays valid while the server records
    // more.
    std::vector<online_test::Received> postsOf(const std::string& action) const {
        std::vector<online_test::Received> out;
        for (const auto& r : server.received()) {
            auto it = r.params.find("action");
            if (it != r.params.end() && it->second == action) out.push_back(r);
        }
        return out;
    }

    // Call this before looking at the server: once the queue is idle, a post that is not recorded
    // was never sent. A failed ASSERT here leaves only this helper, not the test that called it.
    void settle() {
        ASSERT_TRUE(DBHandler::waitIdle(std::chrono::seconds(10)));
        DBHandler::dispatchStatus();
    }

    online_test::LocalServer server;
};

}  // namespace

TEST_F(LevelSubmission, ANewBestIsKeptSavedAndSubmittedAndNothingElseIs) {
    // In each row, best is the record before the run and bestAfter the one expected after it.
    // recordText serves twice, as the text on the defeat screen and as the submitted res value, so
    // 1250 must be written without decimals and 310.5 with one. The row with equal scores shows
    // that a result must beat the old best, not just match it.
    struct Row {
        const char* name;
        Mode mode;
        float score, best;
        bool publicResults;
        bool submitted;
        float bestAfter;
        const char* recordText;
    } rows[] = {
        {"rifle, a new best", Mode::RIFLE, 1250, 1000, true, true, 1250, "1250"},
        {"tank, a new best", Mode::TANK, 310.5f, 0, true, true, 310.5f, "310.5"},
        {"sniper, a new best", Mode::SNIPER, 90, 80, true, true, 90, "90"},
        {"private results: kept, not sent", Mode::RIFLE, 1250, 1000, false, false, 1250, "1250"},
        {"equal to the best", Mode::RIFLE, 1000, 1000, true, false, 1000, "1000"},
        {"below the best", Mode::TANK, 400, 1000, true, false, 1000, "1000"},
        {"a score of 0", Mode::SNIPER, 0, 0, true, false, 0, "0"},
    };
    DefeatScreen* defeat = hud->defeatScreenArcade.get();
    ASSERT_TRUE(defeat && defeat->arcadeRecordText.get());
    // The server's list grows across the rows, so each row is checked against the count before it.
    // After the three new bests it is 3, and the private row must leave it at 3.
    size_t sent = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayerData& data = *GameManager::playerData;
        data.profileData.publicResults = r.publicResults;
        bestOf(data, r.mode) = r.best;
        // Writes the old best to disk first, so a new value found there later can only come from
        // recordResult.
        GameManager::Save();
        level->arcadeType = r.mode;
        level->score = r.score;
        level->currentWaveNumber = 3;

        level->recordResult(false);
        settle();

        EXPECT_FLOAT_EQ(bestOf(data, r.mode), r.bestAfter);
        // The file is read into a separate record, so a best that was updated in memory but not
        // saved is noticed.
        auto disk = readBack();
        ASSERT_TRUE(disk);
        EXPECT_FLOAT_EQ(bestOf(*disk, r.mode), r.bestAfter) << "the save file holds another best";
        EXPECT_EQ(defeat->arcadeRecordText->text, r.recordText);

        auto stored = postsOf("STORE_RESULT");
        ASSERT_EQ(stored.size(), sent + (r.submitted ? 1 : 0));
        if (r.submitted) {
            const auto& post = stored.back();
            EXPECT_EQ(post.params.find("res")->second, r.recordText);
            EXPECT_EQ(post.params.find("mode")->second, DBHandler::getFormattedMode(r.mode));
            EXPECT_EQ(post.params.find("uID")->second, data.profileData.playerGUID);
        }
        sent = stored.size();
    }
}

TEST_F(LevelSubmission, TheHighScoreListOpensOnceFreezesTheLevelAndTakesTheRows) {
    online_test::Reply lists;
    // The letter picks the list and the number the row; the bare key holds the score, and the
    // endings n, ID and a hold name, player id and character. Position is the row number plus one,
    // so a0 is place 1 and a2 is place 3 even though a1 is absent. Row a3 is dropped because its
    // score is not a number. With no month or week keys those lists stay empty.
    lists.body = "a0=1250&a0n=Ann&a0ID=g-ann&a0a=2&a2=900&a2n=Bob&a2ID=g-bob&a2a=1&a3=oops&a3n=Eve&d0=50&d0n=Cy&d0ID=g-cy&d0a=3";
    // Must be queued before the list opens, because opening it sends the request; otherwise the
    // default reply would answer.
    server.queueReply(lists);
    level->showHighscores();
    HighscoresScreen* screen = level->highscoresScreen.get();
    ASSERT_TRUE(screen) << "no high-score list opened";
    EXPECT_FLOAT_EQ(vk::Time::timeScale(), 0.0f);
    EXPECT_FALSE(hud->gameObject().activeSelf()) << "the HUD still shows under the list";
    // The second call must neither open another screen nor send another request; the single
    // GET_HIGHSCORES post checked below covers the latter.
    level->showHighscores();
    EXPECT_EQ(engine.scene().findObjectsOfType<HighscoresScreen>().size(), 1u) << "a second list opened";

    settle();
    ASSERT_EQ(postsOf("GET_HIGHSCORES").size(), 1u);
    EXPECT_EQ(postsOf("GET_HIGHSCORES")[0].params.find("mode")->second, "RIFLE");
    // The status is handed to the level directly, after settle() has made sure that the reply is
    // in.
    level->DBStatusUpdated(nullptr, ProgressEventArgs("HIGHSCORES_SUCCESS"));
    EXPECT_TRUE(screen->hasLoaded);
    ASSERT_EQ(screen->resultsAll.size(), 2u) << "rows 0 and 2 (row 3 has no number)";
    EXPECT_EQ(screen->resultsAll[0].playerPosition, 1);
    EXPECT_EQ(screen->resultsAll[0].playerName, "Ann");
    EXPECT_FLOAT_EQ(screen->resultsAll[0].playerResult, 1250.0f);
    EXPECT_EQ(screen->resultsAll[1].playerPosition, 3);
    EXPECT_EQ(screen->resultsAll[1].playerGUID, "g-bob");
    EXPECT_TRUE(screen->resultsMonth.empty());
    EXPECT_TRUE(screen->resultsWeek.empty());
    ASSERT_EQ(screen->resultsDay.size(), 1u);
    EXPECT_EQ(screen->resultsDay[0].playerCharacter, "3");

    // A failure that follows a success must take the loaded state back.
    level->DBStatusUpdated(nullptr, ProgressEventArgs("HIGHSCORES_FAILED"));
    EXPECT_FALSE(screen->hasLoaded);

    screen->exit();
    // The closed list, the time scale and the HUD are checked after one frame has run.
    frames(1);
    EXPECT_FALSE(level->highscoresScreen.get());
    EXPECT_FLOAT_EQ(vk::Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->gameObject().activeSelf());
    level->showHighscores();
    EXPECT_TRUE(level->highscoresScreen.get()) << "the list does not open again after closing";
}

TEST_F(LevelSubmission, TopEntriesKeepTheLeaderAndThePlayersOwnRow) {
    online_test::Reply top;
    // Here the keys without a number describe the leader, who gets position 1, and those with a 1
    // describe the player's own row, whose position comes from the p field: a1p=7 gives 7 and
    // w1p=2 gives 2. Month and day are left out and must stay empty.
    top.body = "a=3000&an=Top&aID=g1&aa=1&a1=1250&a1n=Ann&a1ID=me&a1a=2&a1p=7"
               "&w=800&wn=W&wID=g2&wa=1&w1=1400&w1n=Ann&w1ID=me&w1a=2&w1p=2";
    server.queueReply(top);
    level->loadTopScores();
    settle();
    ASSERT_EQ(postsOf("GET_TOP").size(), 1u);
    level->DBStatusUpdated(nullptr, ProgressEventArgs("TOP_UPDATED"));
    const ScoresData& s = level->scoresData;
    ASSERT_EQ(s.resultsAll.size(), 2u);
    EXPECT_EQ(s.resultsAll[0].playerPosition, 1);
    EXPECT_FLOAT_EQ(s.resultsAll[0].playerResult, 3000.0f);
    EXPECT_EQ(s.resultsAll[1].playerPosition, 7);
    EXPECT_EQ(s.resultsAll[1].playerGUID, "me");
    EXPECT_TRUE(s.resultsMonth.empty());
    ASSERT_EQ(s.resultsWeek.size(), 2u);
    EXPECT_EQ(s.resultsWeek[1].playerPosition, 2);
    EXPECT_TRUE(s.resultsDay.empty());
    // The expected value is neither the smallest score in the reply (800) nor the player's lower
    // one (1250). The higher score of each filled list is 3000 and 1400, and the lower of these
    // two is 1400.
    EXPECT_FLOAT_EQ(level->lowestTopScore, 1400.0f);
    EXPECT_TRUE(level->createLinesPending);
}
