/*
 * Tests the daily award payout, in which a reply with four award totals is compared with the
 * totals in the player's record and the difference is paid in coins. The fixture loads a record
 * and dates its last payout to yesterday, so that parseAwards will pay; a payout stamps today, and
 * further replies that day give nothing. The tests share the static GameManager::playerData, and
 * several drop it and load again to tell what reached the save file from what was only in memory.
 * The last ones cover the pending award and the daily dates kept in the same record.
 */
#include <map>
#include <string>

#include "game_fixture.h"

using testing_support::LogCapture;

namespace {

using Reply = std::map<std::string, std::string>;

// Builds a reply as the parser receives it, with the numbers as text. The argument order matches
// the stored awards vector: gold, silver, bronze, wood at indices 0 to 3.
Reply totals(int g, int s, int b, int w) {
    return {{"agold", std::to_string(g)}, {"asilver", std::to_string(s)}, {"abronze", std::to_string(b)},
            {"awood", std::to_string(w)}};
}

}  // namespace

class AwardsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameManager::Load();
        data().awardDate = vk::calendar::dayOfYear() - 1;  // last paid yesterday
    }
    // Looks the record up afresh on each call, because tests replace it with reset and Load. It
    // must not be called between those two.
    PlayerData& data() { return *GameManager::playerData; }
};

// The rows fix the prices: a gold is worth 12 coins, a wood 2, and a silver and a bronze 12
// together. In the first row one more gold and three more woods give 12 + 3 * 2 = 18.
TEST_F(AwardsTest, PaysTheDifferenceSinceTheLastPayout) {
    struct Case {
        const char* name;
        std::vector<int32_t> stored;
        Reply reply;
        int coins;
        std::vector<int32_t> after;
    } cases[] = {
        {"gains", {1, 0, 1, 0}, totals(2, 0, 1, 3), 18, {2, 0, 1, 3}},
        {"first payout counts everything", {0, 0, 0, 0}, totals(1, 1, 1, 1), 26, {1, 1, 1, 1}},
        {"fewer awards take coins back", {2, 1, 0, 0}, totals(1, 1, 0, 0), -12, {1, 1, 0, 0}},
        {"a missing key counts as zero", {0, 0, 0, 2}, {{"agold", "1"}}, 12 - 4, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before has stamped today, so without this the next reply would pay nothing.
        data().awardDate = vk::calendar::dayOfYear() - 1;
        data().awards = c.stored;
        data().profileData.numCoins = 100;
        EXPECT_EQ(GameManager::parseAwards(c.reply), c.coins);
        EXPECT_EQ(data().awards, c.after);
        EXPECT_EQ(data().profileData.numCoins, 100 + c.coins);
        EXPECT_EQ(data().awardDate, vk::calendar::dayOfYear());
    }
}

TEST_F(AwardsTest, PayoutIsSavedAndLogged) {
    data().awards = {1, 0, 1, 0};
    LogCapture log;
    GameManager::parseAwards(totals(2, 0, 1, 3));
    EXPECT_TRUE(log.contains("OLD AWARDS: 1 0 1 0"));
    EXPECT_TRUE(log.contains("NEW AWARDS: 2 0 1 3"));
    GameManager::playerData.reset();
    GameManager::Load();
    // The 3 is the balance before the payout, which this test does not set itself.
    EXPECT_EQ(data().profileData.numCoins, 3 + 18);
    EXPECT_EQ(data().awards, (std::vector<int32_t>{2, 0, 1, 3}));
}

TEST_F(AwardsTest, SecondReplyOnTheSameDayPaysNothing) {
    data().awards = {1, 0, 1, 0};
    EXPECT_EQ(GameManager::parseAwards(totals(2, 0, 1, 3)), 18);
    int coins = data().profileData.numCoins;
    EXPECT_EQ(GameManager::parseAwards(totals(9, 9, 9, 9)), 0);
    EXPECT_EQ(data().profileData.numCoins, coins);
    // The refused totals are not stored either, so they can still be compared on a later day.
    EXPECT_EQ(data().awards, (std::vector<int32_t>{2, 0, 1, 3}));
}

// One unreadable number spoils the whole reply, although the other three are good. A missing key
// is treated differently: it counts as zero as long as another award key is present.
TEST_F(AwardsTest, ReplyWithoutAwardDataChangesNothing) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"no award keys", {{"status", "ok"}}},
        {"empty reply", {}},
        {"not a number", {{"agold", "x"}, {"asilver", "1"}, {"abronze", "1"}, {"awood", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int yesterday = vk::calendar::dayOfYear() - 1;
        data().awardDate = yesterday;
        data().awards = {2, 1, 1, 1};
        data().profileData.numCoins = 50;
        EXPECT_EQ(GameManager::parseAwards(c.reply), 0);
        EXPECT_EQ(data().awards, (std::vector<int32_t>{2, 1, 1, 1}));
        EXPECT_EQ(data().profileData.numCoins, 50);
        EXPECT_EQ(data().awardDate, yesterday) << "asked again later";
    }
}

TEST_F(AwardsTest, NewRecordIsStampedSoNothingIsAskedOnItsFirstDay) {
    GameManager::playerData.reset();
    // With the file gone, Load has to create a new record instead of reading the one from SetUp.
    std::filesystem::remove(savePath());
    GameManager::Load();
    EXPECT_EQ(data().awardDate, vk::calendar::dayOfYear());
    EXPECT_EQ(GameManager::parseAwards(totals(5, 5, 5, 5)), 0);
    setToday(2026, 3, 11);
    // One gold against stored zeros pays 12. Had the refused fives been stored, this reply would
    // take coins back instead.
    EXPECT_EQ(GameManager::parseAwards(totals(1, 0, 0, 0)), 12);
}

TEST_F(AwardsTest, PendingAwardCarriesTheAmount) {
    GameManager::initPendingAward(0);
    EXPECT_FALSE(GameManager::awardPending);
    EXPECT_EQ(GameManager::awardCoins, 0);
    GameManager::initPendingAward(18);
    EXPECT_TRUE(GameManager::awardPending);
    EXPECT_EQ(GameManager::awardCoins, 18);
    // Zero neither starts a pending award nor ends one; endPendingAward does the clearing.
    GameManager::initPendingAward(0);
    EXPECT_EQ(GameManager::awardCoins, 18) << "zero leaves a pending award alone";
    GameManager::endPendingAward();
    EXPECT_FALSE(GameManager::awardPending);
    EXPECT_EQ(GameManager::awardCoins, 0);
}

TEST_F(AwardsTest, DailyBestResetClearsTheThreeBestsAndStampsTheDay) {
    data().arcadeData.dailyBestRifle = 10;
    data().arcadeData.dailyBestTank = 20;
    data().arcadeData.dailyBestSniper = 30;
    data().arcadeData.highscoreRifle = 99;
    // The day is moved so that the stamp checked below must come from the reset and not from
    // loading.
    setToday(2026, 4, 1);
    GameManager::resetDailyBest();
    EXPECT_EQ(data().arcadeData.dailyBestRifle, -1.0f);
    EXPECT_EQ(data().arcadeData.dailyBestTank, -1.0f);
    EXPECT_EQ(data().arcadeData.dailyBestSniper, -1.0f);
    EXPECT_EQ(data().arcadeData.highscoreRifle, 99.0f);
    EXPECT_EQ(data().dailyBestResetDay, vk::calendar::dayOfYear());
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_EQ(data().arcadeData.dailyBestTank, -1.0f) << "saved";
}

TEST_F(AwardsTest, ResetAwardDateDoesNotSave) {
    // This is dailyAwardDate, a separate field from the awardDate that guards the payout.
    int before = data().dailyAwardDate;
    setToday(2026, 5, 1);
    GameManager::resetAwardDate();
    EXPECT_EQ(data().dailyAwardDate, vk::calendar::dayOfYear());
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_EQ(data().dailyAwardDate, before);
}
