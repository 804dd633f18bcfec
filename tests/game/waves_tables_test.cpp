// The wave records on their own: a group's scaling per pass over the wave
// table, a wave's order of units, its count and its title, and the wave
// tables the content registers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "content/content.h"
#include "content/waves/wave_tables.h"
#include "game/GameManager.h"
#include "game/LEVELS.h"
#include "game/LevelData.h"
#include "level/WaveCollection.h"
#include "level/WaveEnemies.h"
#include "level/WaveEnemy.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "support/headless_game.h"

namespace {

using A = LevelManager::ArcadeTypes;

class WaveRecords : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::isAutoAim = false;
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessGame::Options{.seed = 7});
    }

    WaveEnemy& group(int quantity, float hp, float speed, float attackRate, float scaling = 1.0f) {
        vk::GameObject& go = game->scene().createObject("Group");
        auto* e = go.addComponent<WaveEnemy>();
        e->quantity = quantity;
        e->hp = hp;
        e->speedMultiplier = speed;
        e->attackRateMultiplier = attackRate;
        e->scalingMultiplier = scaling;
        return *e;
    }

    std::unique_ptr<testing_support::HeadlessGame> game;
};

TEST_F(WaveRecords, AGroupScalesWithEachPassFromItsPresetValues) {
    struct Case {
        const char* name;
        int quantity;
        bool boss;
        float scaling;
        int pass;
        int wantQuantity;
        float wantHp, wantSpeed, wantAttackRate, wantCoins, wantScore;
    } cases[] = {
        // The first pass keeps the presets; coins are the base of 1.
        {"first pass", 3, false, 1.0f, 0, 3, 2.0f, 0.8f, 0.5f, 1.0f, 4.0f / 3.0f},
        // Second: numbers and speed × 1.33, hit points × 2, coins × 2.
        {"second pass", 3, false, 1.0f, 1, 4, 4.0f, 0.8f * 1.33f, 0.5f * 1.33f, 2.0f, 1.0f},
        {"third pass", 3, false, 1.0f, 2, 5, 6.0f, 0.8f * 1.66f, 0.5f * 1.66f, 3.0f, 0.8f},
        // A lone unit stays alone.
        {"single unit, second pass", 1, false, 1.0f, 1, 1, 4.0f, 0.8f * 1.33f, 0.5f * 1.33f, 2.0f, 4.0f},
        // A boss group of three: 15 ÷ 3 coins each, 25 ÷ 3 score, numbers never grow.
        {"boss of three", 3, true, 1.0f, 0, 3, 2.0f, 0.8f, 0.5f, 5.0f, 25.0f / 3.0f},
        {"boss of three, second pass", 3, true, 1.0f, 1, 3, 4.0f, 0.8f * 1.33f, 0.5f * 1.33f, 10.0f, 25.0f / 3.0f},
        // Bigger units are slower.
        {"double size", 2, false, 2.0f, 0, 2, 2.0f, 0.4f, 0.5f, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveEnemy& e = group(c.quantity, 2.0f, 0.8f, 0.5f, c.scaling);
        e.isBoss = c.boss;
        e.init(c.pass, A::RIFLE);
        EXPECT_EQ(e.difficulty, c.pass);
        EXPECT_EQ(e.quantity, c.wantQuantity);
        EXPECT_FLOAT_EQ(e.hp, c.wantHp);
        EXPECT_FLOAT_EQ(e.speedMultiplier, c.wantSpeed);
        EXPECT_FLOAT_EQ(e.attackRateMultiplier, c.wantAttackRate);
        EXPECT_FLOAT_EQ(e.numCoins, c.wantCoins);
        EXPECT_FLOAT_EQ(e.scoreMultiplier, c.wantScore);
    }
}

// The arcade cycles its table and sets each group up once per pass: the
// scaling always starts from the presets, never from the last pass's values.
TEST_F(WaveRecords, PassesDoNotCompound) {
    WaveEnemy& e = group(3, 1.0f, 1.0f, 1.0f);
    for (int pass : {0, 1, 2, 1, 3}) e.init(pass, A::RIFLE);
    // Pass 3 from the presets: round(1.99 × 3) units of 4 hit points.
    EXPECT_EQ(e.quantity, 6);
    EXPECT_FLOAT_EQ(e.hp, 4.0f);
    EXPECT_FLOAT_EQ(e.numCoins, 4.0f);
}

// Regression: a group of no units must not hand out infinite coins or score.
TEST_F(WaveRecords, AnEmptyBossGroupStaysFinite) {
    WaveEnemy& e = group(0, 1.0f, 1.0f, 1.0f);
    e.isBoss = true;
    e.init(0, A::RIFLE);
    EXPECT_TRUE(std::isfinite(e.numCoins));
    EXPECT_TRUE(std::isfinite(e.scoreMultiplier));
}

TEST_F(WaveRecords, UnitsComeGroupByGroupAndTheTitleCountsThem) {
    struct Case {
        const char* name;
        std::vector<int> quantities;
        bool boss;
        std::vector<int> wantOrder;  // group index of each unit
        std::string wantTitle;
    } cases[] = {
        {"two groups", {3, 2}, false, {0, 0, 0, 1, 1}, "T (5)"},
        {"an empty group between", {1, 0, 2}, false, {0, 2, 2}, "T (3)"},
        {"one unit", {1}, false, {0}, "T"},
        {"boss", {1, 4}, true, {0, 1, 1, 1, 1}, "Boss battle!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vk::GameObject& go = game->scene().createObject("Wave");
        auto* w = go.addComponent<WaveEnemies>();
        w->title = "T";
        w->isBoss = c.boss;
        for (int q : c.quantities) w->enemyCollection.emplace_back(&group(q, 1.0f, 1.0f, 1.0f));
        w->init(0, A::RIFLE);
        EXPECT_EQ(w->getTitle(), c.wantTitle);
        EXPECT_EQ(w->numUnitsPerSpawn, 1);
        ASSERT_EQ(w->getQuantity(), static_cast<int>(c.wantOrder.size()));
        for (size_t i = 0; i < c.wantOrder.size(); ++i) {
            WaveEnemy* e = w->getEnemy();
            ASSERT_TRUE(e);
            EXPECT_EQ(e, w->enemyCollection[static_cast<size_t>(c.wantOrder[i])].get()) << "unit " << i;
            const bool first = i == 0 || c.wantOrder[i] != c.wantOrder[i - 1];
            EXPECT_EQ(w->newEnemyType, first) << "unit " << i;
            if (c.boss) {
                EXPECT_TRUE(e->isBoss);
            }
        }
        // Asking past the end keeps serving the last group instead of running off.
        EXPECT_EQ(w->getEnemy(), w->enemyCollection.back().get());
    }
}

// Every table the catalogue's wave levels and the three arcade modes load
// exists, has waves, and its waves hold units; each arcade table has boss waves.
TEST_F(WaveRecords, EveryWaveTableIsThereWithBossWaves) {
    registerContent();
    std::vector<std::pair<std::string, bool>> paths{
        {kArcadeRifleWaves, true}, {kArcadeTankWaves, true}, {kArcadeSniperWaves, true}};
    for (const auto* list : {&LEVELS::LEVELS_RIFLE, &LEVELS::LEVELS_TANK, &LEVELS::LEVELS_SNIPER})
        for (const auto& level : *list) paths.emplace_back(LEVELS::getWaveCollectionPath(*level), false);
    ASSERT_EQ(paths.size(), 11u);
    for (const auto& [path, arcade] : paths) {
        SCOPED_TRACE(path);
        vk::GameObject* made = vk::Resources::instantiate(path).get();
        ASSERT_TRUE(made) << "no template";
        auto* collection = made->getComponent<WaveCollection>();
        ASSERT_TRUE(collection);
        ASSERT_GE(collection->waves.size(), 2u);
        int bosses = 0;
        std::set<std::string> titles;
        for (const auto& w : collection->waves) {
            ASSERT_TRUE(w.get());
            EXPECT_GT(w->getQuantity(), 0);
            EXPECT_FALSE(w->title.empty());
            EXPECT_TRUE(titles.insert(w->title).second) << "title twice: " << w->title;
            bosses += w->isBoss;
        }
        if (arcade) {
            EXPECT_GE(bosses, 1);
        }
    }
}

// The rifle waves keep to infantry that exists, and the first three waves,
// the novice's, hold no gun faster than a pistol and no armour.
TEST_F(WaveRecords, TheFirstRifleWavesAreGentleInfantry) {
    registerContent();
    vk::GameObject* made = vk::Resources::instantiate(kArcadeRifleWaves).get();
    ASSERT_TRUE(made);
    auto* collection = made->getComponent<WaveCollection>();
    ASSERT_TRUE(collection);
    for (size_t i = 0; i < collection->waves.size(); ++i) {
        for (const auto& g : collection->waves[i]->enemyCollection) {
            SCOPED_TRACE("wave " + std::to_string(i + 1));
            EXPECT_EQ(g->enemyType, WaveManager::enemyTypes::HUMAN);
            if (i >= 3) continue;
            EXPECT_TRUE(g->weapon == PlayerCharacter::HumanWeapons::MELEE_1 ||
                        g->weapon == PlayerCharacter::HumanWeapons::PISTOL);
            EXPECT_FALSE(g->hasArmor);
            EXPECT_LE(g->speedMultiplier * 0.65f, 0.525f) << "faster than the player";
        }
    }
}

}  // namespace
