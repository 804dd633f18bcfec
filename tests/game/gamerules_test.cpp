/*
 * Pins the tuning rules: constants, upgrade tables, spawn times, random tiers and powers, and time
 * text. The random rules are checked by replay: a helper seeds the shared vk::Random and makes the
 * expected draws by hand, then the test seeds it again with the same value and calls the rule.
 * Comparing the generator's next output afterwards shows how many draws the rule used. Searching
 * for a seed moves the generator too, so seeding again just before the call is essential.
 */
#include "game/GAMERULES.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "game_fixture.h"

using GM = GameManager;
using A = LevelManager::ArcadeTypes;
using P = Item::ArcadePowerType;

TEST(GameRules, ConstantsHoldTheTuningTable) {
    EXPECT_EQ(GAMERULES::VERSION, "0.1");
    EXPECT_EQ(GAMERULES::SAVE_LOCATION, "player_arcade2.dat");
    EXPECT_FALSE(GAMERULES::staticEnemyTurrets);
    EXPECT_EQ(GAMERULES::upgradeCost, 3);
    EXPECT_EQ(GAMERULES::waveBossCoinReward, 15);
    EXPECT_EQ(GAMERULES::numCratesManualSpawn, 5);
    EXPECT_EQ(GAMERULES::numCratesLevelSpawn, 5);
    EXPECT_EQ(GAMERULES::COLOR_HIGHSCORES_DEFAULT, (vk::ui::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(GAMERULES::COLOR_HIGHSCORES_PLAYER, (vk::ui::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));

    // Integer constants are held as floats too, so one loop can check the whole table and name the
    // row that fails.
    struct Row {
        const char* name;
        float value, expected;
    } rows[] = {
        {"NUM_HIGHSCORES", GAMERULES::NUM_HIGHSCORES, 20},
        {"hpDefault", GAMERULES::hpDefault, 100},
        {"sniperRatio", GAMERULES::sniperRatio, 1},
        {"tankRatio", GAMERULES::tankRatio, 0.75f},
        {"rifleRatio", GAMERULES::rifleRatio, 0.5f},
        {"powerDurationDefault", GAMERULES::powerDurationDefault, 20},
        {"powerHealthEffect", GAMERULES::powerHealthEffect, 10},
        {"autoAimDistanceModifier", GAMERULES::autoAimDistanceModifier, 1},
        {"sniperAlarmTimer", GAMERULES::sniperAlarmTimer, 15},
        {"upgradeIncrease", GAMERULES::upgradeIncrease, 0.05f},
        {"spawnsDifficultyTimerBase", GAMERULES::spawnsDifficultyTimerBase, 30},
        {"spawnBase", GAMERULES::spawnBase, 5},
        {"spawnLevelRate", GAMERULES::spawnLevelRate, 0.775f},
        {"spawnLevelRateIncrease", GAMERULES::spawnLevelRateIncrease, 0.04f},
        {"spawnLevelRateMax", GAMERULES::spawnLevelRateMax, 0.95f},
        {"waveCDtarget", GAMERULES::waveCDtarget, 5},
        {"waveLevelCDtarget", GAMERULES::waveLevelCDtarget, 3},
        {"waveDifficultyIncrease", GAMERULES::waveDifficultyIncrease, 1},
        {"waveLevelBaseReward", GAMERULES::waveLevelBaseReward, 50},
        {"waveLevelEndTarget", GAMERULES::waveLevelEndTarget, 10},
        {"damageReceivedMultiplier", GAMERULES::damageReceivedMultiplier, 5},
        {"dodgeDamageEnemy", GAMERULES::dodgeDamageEnemy, 2},
        {"hazardDamagePlayer", GAMERULES::hazardDamagePlayer, 2},
        {"hazardDamageEnemy", GAMERULES::hazardDamageEnemy, 5},
        {"knockbackForce", GAMERULES::knockbackForce, 70},
        {"dodgeDamagePlayer", GAMERULES::dodgeDamagePlayer, 10},
        {"nukeDamagePlayer", GAMERULES::nukeDamagePlayer, 10},
        {"dodgeChainRange", GAMERULES::dodgeChainRange, 6},
        {"dodgeSpeedArcade", GAMERULES::dodgeSpeedArcade, 20},
        {"dodgeSpeedArcadeEnemy", GAMERULES::dodgeSpeedArcadeEnemy, 15},
        {"dodgeSpeedCampaign", GAMERULES::dodgeSpeedCampaign, 14},
        {"dodgeDurationArcade", GAMERULES::dodgeDurationArcade, 2.35f},
        {"dodgeDurationArcadeEnemy", GAMERULES::dodgeDurationArcadeEnemy, 3},
        {"dodgeDurationCampaign", GAMERULES::dodgeDurationCampaign, 1},
        {"visionDurationArcade", GAMERULES::visionDurationArcade, 3},
        {"freezeDuration", GAMERULES::freezeDuration, 3},
        {"freezeRange", GAMERULES::freezeRange, 3.75f},
        {"cooldownDodge", GAMERULES::cooldownDodge, 10},
        {"cooldownVision", GAMERULES::cooldownVision, 12},
        {"cooldownNuke", GAMERULES::cooldownNuke, 15},
        {"cooldownFreeze", GAMERULES::cooldownFreeze, 20},
        {"cooldownEnemyDodge", GAMERULES::cooldownEnemyDodge, 4},
        {"cooldownEnemyGrenade", GAMERULES::cooldownEnemyGrenade, 4},
        {"autoAimResetTimer", GAMERULES::autoAimResetTimer, 1.5f},
        {"customAimRange", GAMERULES::customAimRange, 4.5f},
    };
    for (const auto& r : rows) EXPECT_EQ(r.value, r.expected) << r.name;
}

// Health and power duration scale 100 and 20 by the effect, which rises 0.05 a level. The ability2
// column is 3 times the effect to one decimal, so level 5 has 3.75 listed as 3.8 and level 7 has
// 4.05 listed as 4.0; a change of rounding shows up here.
TEST(GameRules, UpgradeLevelsGiveThePublishedTable) {
    struct Row {
        int level;
        float effect, hp, power, ability2;
        int cost;
    } rows[] = {
        {0, 1.0f, 100, 20, 3.0f, 3},  {1, 1.05f, 105, 21, 3.1f, 7},  {2, 1.1f, 110, 22, 3.3f, 11},
        {3, 1.15f, 115, 23, 3.4f, 15}, {4, 1.2f, 120, 24, 3.6f, 20},  {5, 1.25f, 125, 25, 3.8f, 25},
        {6, 1.3f, 130, 26, 3.9f, 30},  {7, 1.35f, 135, 27, 4.0f, 36},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        // The effect may differ by a few units in the last place, but the values derived from it
        // below must match exactly.
        EXPECT_FLOAT_EQ(GAMERULES::getUpgradeEffect(r.level), r.effect);
        EXPECT_EQ(GAMERULES::getHPMax(r.level), r.hp);
        EXPECT_EQ(GAMERULES::getPowerDuration(r.level), r.power);
        EXPECT_EQ(GAMERULES::getAbility2Duration(r.level), r.ability2);
        EXPECT_EQ(GAMERULES::getUpgradeCost(r.level), r.cost);
    }
}

TEST(GameRules, UpgradeCostFollowsTheStepRuleAndNeverWraps) {
    // The rule as the designers wrote it: one more coin per group of three steps.
    int cost = 3, step = 0;
    // The step rises at levels 0, 3, 6 and so on, before the cost is raised. From 3 the cost grows
    // by 4 three times (7, 11, 15), then by 5 three times (20, 25, 30), then by 6 to 36. Up to
    // level 2000 the running sum stays well inside an int.
    for (int level = 0; level <= 2000; ++level) {
        ASSERT_EQ(GAMERULES::getUpgradeCost(level), cost) << level;
        if (level % 3 == 0) ++step;
        cost += step + 3;
    }
    // A negative level costs the same as level 0.
    EXPECT_EQ(GAMERULES::getUpgradeCost(-4), 3);
    EXPECT_EQ(GAMERULES::getUpgradeCost(INT_MAX), INT_MAX) << "saturates instead of going negative";
    // By the step rule this level would cost several billion, more than an int holds, so the limit
    // is reached well before INT_MAX levels.
    EXPECT_EQ(GAMERULES::getUpgradeCost(200000), INT_MAX);
}

TEST(GameRules, FixedValues) {
    EXPECT_EQ(GAMERULES::getCriticalHP(), 25.0f);
    // The reward ignores both arguments for these inputs, even a negative star count.
    for (auto [stars, difficulty] : {std::pair{0, 0}, {3, 9}, {-1, 100}})
        EXPECT_EQ(GAMERULES::getCoinRewardLevel(stars, difficulty), 50);
}

namespace {

// Puts the auto-aim flag back the way the test found it.
struct AutoAimGuard {
    // The flag is static and these plain tests have no fixture to reset it. The destructor also
    // runs when an ASSERT leaves the test early.
    bool saved = GM::isAutoAim;
    ~AutoAimGuard() { GM::isAutoAim = saved; }
};

}  // namespace

TEST(GameRules, SpawnTimerByDifficultyModeAndAutoAim) {
    AutoAimGuard guard;
    // The timer is 5 times the mode's ratio (rifle 0.5, tank 0.75, sniper 1), times 0.6 with
    // auto-aim on. Difficulty 1 and below leave it there; each level above multiplies in one more
    // factor. Rifle at difficulty 3 is 2.5 * 0.775 * 0.815 = 1.5790625, and difficulty 8 has seven
    // factors, the last two capped at 0.95.
    struct Row {
        int difficulty;
        A type;
        bool autoAim;
        float expected;
    } rows[] = {
        {0, A::RIFLE, false, 2.5f},
        {1, A::RIFLE, false, 2.5f},
        {-3, A::RIFLE, false, 2.5f},
        {2, A::RIFLE, false, 1.9375f},
        {3, A::RIFLE, false, 1.5790625f},
        {4, A::RIFLE, false, 1.5790625f * 0.855f},
        {0, A::TANK, false, 3.75f},
        {2, A::TANK, false, 3.75f * 0.775f},
        {1, A::SNIPER, false, 5.0f},
        {3, A::SNIPER, false, 5.0f * 0.775f * 0.815f},
        {0, A::RIFLE, true, 1.5f},
        {0, A::TANK, true, 2.25f},
        {1, A::SNIPER, true, 3.0f},
        {2, A::SNIPER, true, 3.0f * 0.775f},
        // The factor grows 0.775, 0.815, 0.855, 0.895, 0.935, then stays at 0.95.
        {8, A::RIFLE, false, 2.5f * 0.775f * 0.815f * 0.855f * 0.895f * 0.935f * 0.95f * 0.95f},
        {9, A::RIFLE, false, 2.5f * 0.775f * 0.815f * 0.855f * 0.895f * 0.935f * 0.95f * 0.95f * 0.95f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "difficulty " << r.difficulty << " type " << static_cast<int>(r.type)
                                        << " autoAim " << r.autoAim);
        GM::isAutoAim = r.autoAim;
        EXPECT_FLOAT_EQ(GAMERULES::getSpawnTimer(r.difficulty, r.type), r.expected);
    }
    // Set outright so that the comparisons below do not depend on which row came last.
    GM::isAutoAim = false;
    EXPECT_EQ(GAMERULES::getSpawnTimer(0, A::RIFLE), GAMERULES::getSpawnTimer(1, A::RIFLE));
    // After enough steps the timer settles on a tiny value; a huge step count
    // gives that same value at once.
    const float settled = GAMERULES::getSpawnTimer(5000, A::RIFLE);
    // The bound lies below the smallest normal float, about 1.2e-38, so the timer has shrunk to
    // almost nothing. The exact value is left open; only its equality with the INT_MAX result is
    // fixed.
    EXPECT_LT(settled, 1e-40f);
    EXPECT_EQ(GAMERULES::getSpawnTimer(INT_MAX, A::RIFLE), settled);
}

namespace {

// The first integer draw from 0..bound-1 that a generator seeded with `seed` makes.
int firstDraw(uint64_t seed, int bound) {
    // Leaves the shared generator one draw past the seed, so a caller can read the following
    // output with next().
    vk::Random::seed(seed);
    return vk::Random::range(0, bound);
}

// A seed whose first draw from 0..bound-1 equals `value`.
uint64_t seedForFirstDraw(int bound, int value) {
    // A given value from 10000 turns up about once in 10000 seeds, so the limit leaves ample room.
    // If it is ever reached, the failure is recorded but the test carries on with seed 0.
    for (uint64_t s = 1; s < 5'000'000; ++s)
        if (firstDraw(s, bound) == value) return s;
    ADD_FAILURE() << "no seed draws " << value;
    return 0;
}

}  // namespace

TEST(GameRules, TierNumberCountsThresholdsAboveOneDraw) {
    const std::vector<int> falling{5000, 2000};
    for (uint64_t s = 1; s <= 64; ++s) {
        int a = firstDraw(s, 10000);
        // Each comparison adds 0 or 1: a draw of 1500 gives 1 + 1 + 1 = 3, 3000 gives 2 and 7000
        // gives 1.
        int expected = 1 + (5000 > a) + (2000 > a);
        // Taken while the generator still stands one draw past the seed; the rule must leave it at
        // the same place.
        uint32_t after = vk::Random::next();
        vk::Random::seed(s);
        EXPECT_EQ(GAMERULES::getTierNumber(falling), expected) << "seed " << s;
        EXPECT_EQ(vk::Random::next(), after) << "exactly one draw";
    }
    // The draw is at most 9999, so a chance of 10000 always passes, and an empty list always gives
    // tier 1.
    struct Row {
        int draw;
        std::vector<int> chances;
        int tier;
    } rows[] = {
        {2000, {5000, 2000}, 2},  // equal to a threshold does not pass it
        {1999, {5000, 2000}, 3},
        {5000, {5000, 2000}, 1},
        {0, {5000, 2000}, 3},
        {9999, {10000}, 2},
        {0, {}, 1},
        {3000, {2000, 5000}, 2},  // order does not matter: entries above the draw count
    };
    for (const auto& r : rows) {
        // The search has moved the generator on, so it must be seeded again before the rule draws.
        vk::Random::seed(seedForFirstDraw(10000, r.draw));
        EXPECT_EQ(GAMERULES::getTierNumber(r.chances), r.tier) << "draw " << r.draw;
    }
}

namespace {

// The order of the entries matters, since the second draw is used as an index into this list.
// AUTO_AIM is left out while auto-aim is on, which shifts the later entries down by one.
std::vector<P> expectedList(A type, bool autoAim) {
    switch (type) {
        case A::RIFLE:
            return autoAim ? std::vector<P>{P::BIG_BULLETS, P::GO_THROUGH_BULLETS, P::COMBO_SCORE_3, P::FIRE_RATE,
                                            P::MOVEMENT_SPEED, P::INVINCIBILITY}
                           : std::vector<P>{P::BIG_BULLETS, P::AUTO_AIM, P::GO_THROUGH_BULLETS, P::COMBO_SCORE_3,
                                            P::FIRE_RATE, P::MOVEMENT_SPEED, P::INVINCIBILITY};
        // Same as the rifle list except that ABILITY_DURATION takes the place of BIG_BULLETS.
        case A::TANK:
            return autoAim ? std::vector<P>{P::ABILITY_DURATION, P::GO_THROUGH_BULLETS, P::COMBO_SCORE_3,
                                            P::FIRE_RATE, P::MOVEMENT_SPEED, P::INVINCIBILITY}
                           : std::vector<P>{P::ABILITY_DURATION, P::AUTO_AIM, P::GO_THROUGH_BULLETS, P::COMBO_SCORE_3,
                                            P::FIRE_RATE, P::MOVEMENT_SPEED, P::INVINCIBILITY};
        // The sniper list has no AUTO_AIM entry, so the flag makes no difference to it.
        case A::SNIPER:
            return {P::COMBO_SCORE_3, P::FIRE_RATE, P::MOVEMENT_SPEED, P::INVINCIBILITY};
    }
    return {};
}

// The draws getRandomPower makes from a seed: a, then a second draw from
// 0..secondBound-1 (b, or the list index), and what the generator gives next.
struct Replay {
    // Whichever of the two saved outputs matches the generator after a call tells whether the rule
    // made one draw or two.
    int a, second;
    uint32_t afterOne, after;
};

Replay replay(uint64_t seed, int secondBound) {
    Replay r;
    vk::Random::seed(seed);
    r.a = vk::Random::range(0, 1000);
    r.afterOne = vk::Random::next();
    // Reading afterOne used up the output that the second draw needs, so the sequence is started
    // again from the seed.
    vk::Random::seed(seed);
    r.a = vk::Random::range(0, 1000);
    r.second = vk::Random::range(0, secondBound);
    r.after = vk::Random::next();
    return r;
}

// The condition sees the second draw made from 0..999. A test that needs a list index must replay
// the seed with the list's size as the bound.
uint64_t findSeed(const std::function<bool(const Replay&)>& wanted) {
    for (uint64_t s = 1; s < 5'000'000; ++s)
        if (wanted(replay(s, 1000))) return s;
    ADD_FAILURE() << "no seed found";
    return 0;
}

class RandomPowerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GM::Load();
        ASSERT_TRUE(GM::playerData);
        // Without this the first call in a test would be forced to give a listed power whatever
        // the odds. It comes after Load, which supplies the record.
        GM::playerData->firstPowerUsed = true;
    }
};

}  // namespace

TEST_F(RandomPowerTest, ListsPerModeAndAutoAim) {
    for (A type : {A::RIFLE, A::TANK, A::SNIPER}) {
        for (bool autoAim : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " autoAim " << autoAim);
            GM::isAutoAim = autoAim;
            const auto list = expectedList(type, autoAim);
            std::set<P> seen;
            int listed = 0;
            // About one seed in eight has a first draw of 125 or less, so 200 hits take some 1600
            // seeds. The upper limit only stops the loop if the hits never come.
            for (uint64_t s = 1; listed < 200 && s < 100000; ++s) {
                Replay r = replay(s, static_cast<int>(list.size()));
                if (r.a > 125) continue;
                ++listed;
                vk::Random::seed(s);
                P got = GAMERULES::getRandomPower(type);
                // Checks the entry and its position, which the set comparison after the loop
                // cannot see.
                EXPECT_EQ(got, list[r.second]) << "seed " << s;
                EXPECT_EQ(vk::Random::next(), r.after) << "draws a and the index only";
                seen.insert(got);
            }
            // With 200 draws over at most seven entries, each entry is expected to turn up many
            // times; the set also shows that nothing outside the list was returned.
            EXPECT_EQ(seen, std::set<P>(list.begin(), list.end()));
        }
    }
}

TEST_F(RandomPowerTest, ThresholdsOfBothDraws) {
    // The first draw, 0 to 999, picks a band: up to 125 the list, 126 to 425 a second draw, above
    // that nothing. The second draw gives COOLDOWNS up to 125, HEALTH from 126 to 350 and
    // COMBO_SCORE_INCREASE above. HEALTH thus has 300/1000 * 225/1000, or 6.75%. The rows sit on
    // both sides of each edge.
    struct Row {
        const char* name;
        std::function<bool(const Replay&)> draws;
        P expected;  // NONE with listed set: the entry at the index draw
        bool listed;
    } rows[] = {
        {"a 0 is listed", [](const Replay& r) { return r.a == 0; }, P::NONE, true},
        {"a 125 is listed", [](const Replay& r) { return r.a == 125; }, P::NONE, true},
        {"a 126 draws b", [](const Replay& r) { return r.a == 126 && r.second > 350; }, P::COMBO_SCORE_INCREASE, false},
        {"a 425 draws b", [](const Replay& r) { return r.a == 425 && r.second < 126; }, P::COOLDOWNS, false},
        {"a 426 is none", [](const Replay& r) { return r.a == 426; }, P::NONE, false},
        {"a 999 is none", [](const Replay& r) { return r.a == 999; }, P::NONE, false},
        {"b 0", [](const Replay& r) { return r.a > 125 && r.a <= 425 && r.second == 0; }, P::COOLDOWNS, false},
        {"b 125", [](const Replay& r) { return r.a > 125 && r.a <= 425 && r.second == 125; }, P::COOLDOWNS, false},
        {"b 126", [](const Replay& r) { return r.a > 125 && r.a <= 425 && r.second == 126; }, P::HEALTH, false},
        {"b 350", [](const Replay& r) { return r.a > 125 && r.a <= 425 && r.second == 350; }, P::HEALTH, false},
        {"b 351", [](const Replay& r) { return r.a > 125 && r.a <= 425 && r.second == 351; },
         P::COMBO_SCORE_INCREASE, false},
        {"b 999", [](const Replay& r) { return r.a > 125 && r.a <= 425 && r.second == 999; },
         P::COMBO_SCORE_INCREASE, false},
    };
    // This is the list for auto-aim off, so the test relies on the flag being off when it starts.
    const auto list = expectedList(A::RIFLE, false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint64_t seed = findSeed(row.draws);
        // The bound must match the rule's own second draw: the list size for an index, 1000 for
        // the odds.
        Replay r = replay(seed, row.listed ? static_cast<int>(list.size()) : 1000);
        vk::Random::seed(seed);
        P got = GAMERULES::getRandomPower(A::RIFLE);
        EXPECT_EQ(got, row.listed ? list[r.second] : row.expected) << "seed " << seed;
        // A result of NONE is settled by the first draw alone, so the generator must then stand
        // one draw on, not two.
        bool twoDraws = row.listed || row.expected != P::NONE;
        EXPECT_EQ(vk::Random::next(), twoDraws ? r.after : r.afterOne) << (twoDraws ? "two draws" : "one draw");
        EXPECT_TRUE(GM::playerData->firstPowerUsed);
    }
}

TEST_F(RandomPowerTest, FirstCrateIsAlwaysListedAndIsRemembered) {
    // A seed whose first draw would otherwise give no power at all.
    uint64_t seed = findSeed([](const Replay& r) { return r.a > 425; });
    // The sniper list has only four entries, so the replay below must use that size for the index
    // draw.
    const auto list = expectedList(A::SNIPER, false);
    Replay r = replay(seed, static_cast<int>(list.size()));
    GM::playerData->firstPowerUsed = false;
    vk::Random::seed(seed);
    EXPECT_EQ(GAMERULES::getRandomPower(A::SNIPER), list[r.second]);
    // The forced first power still makes the first draw and ignores its value, so two draws are
    // used as for any listed power.
    EXPECT_EQ(vk::Random::next(), r.after);
    EXPECT_TRUE(GM::playerData->firstPowerUsed);

    // The record is dropped and read back from disk, so the flag can be set only if getRandomPower
    // itself saved it.
    GM::playerData.reset();
    GM::Load();
    ASSERT_TRUE(GM::playerData);
    EXPECT_TRUE(GM::playerData->firstPowerUsed) << "the flag was saved";

    // The same seed that gave a listed power above now gives none, so the flag alone makes the
    // difference.
    vk::Random::seed(seed);
    EXPECT_EQ(GAMERULES::getRandomPower(A::SNIPER), P::NONE) << "later crates follow the odds";
}

TEST_F(RandomPowerTest, WithoutARecordTheOrdinaryOddsApply) {
    // With no record there is no flag to read, and the call must neither fail nor count as the
    // first crate.
    GM::playerData.reset();
    uint64_t seed = findSeed([](const Replay& r) { return r.a > 425; });
    vk::Random::seed(seed);
    EXPECT_EQ(GAMERULES::getRandomPower(A::RIFLE), P::NONE);
}

TEST(GameRules, FormatTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Parts are cut, not rounded, so 3599.75 is 59:59 in the short form. Minutes are not carried
    // into hours, and each negative part has its own sign. Huge times stop at the int range in
    // hundredths: 2147483647 is 21474836 seconds and 47 hundredths, or 357913 minutes, 56 seconds
    // and 47. The negative end is one further, hence 48. NaN reads as zero.
    struct Row {
        float time;
        const char* full;
        const char* shortForm;
    } rows[] = {
        {0.0f, "00:00.00", "00:00"},
        {65.3f, "01:05.30", "01:05"},
        {0.5f, "00:00.50", "00:00"},
        {600.0f, "10:00.00", "10:00"},
        {3599.75f, "59:59.75", "59:59"},
        {6000.0f, "100:00.00", "100:00"},
        {-5.0f, "00:-05.00", "00:-05"},
        {-0.25f, "00:00.-25", "00:00"},
        {-65.3f, "-01:-05.-30", "-01:-05"},
        {nan, "00:00.00", "00:00"},
        {1e10f, "357913:56.47", "357913:56"},
        {-1e10f, "-357913:-56.-48", "-357913:-56"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(GAMERULES::formatTime(r.time), r.full) << r.time;
        // The short form drops the hundredths and any sign they carried, so -0.25 reads 00:00.
        EXPECT_EQ(GAMERULES::formatTimeShort(r.time), r.shortForm) << r.time;
    }
}
