// The skirmish test level under campaign rules: its controller's presets,
// the placed enemies with their weapons and routes, set up as the level's
// own characters.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "characters/PlayerCharacter.h"
#include "content/scenes/skirmish.h"
#include "game/GameManager.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/gameobject.h"
#include "platform/settings.h"
#include "skirmish_fixture.h"
#include "support/headless_game.h"

namespace {

using W = PlayerCharacter::HumanWeapons;

class SkirmishScene : public SkirmishFixture {};

TEST_F(SkirmishScene, IsACampaignLevelWithFourArmedEnemiesOnTheirRoutes) {
    LevelManager* lm = LevelManager::instance.get();
    ASSERT_TRUE(lm);
    EXPECT_FALSE(lm->isArcade);
    EXPECT_FALSE(lm->isArcadeRules());
    EXPECT_EQ(lm->levelID, kSkirmishLevelID);
    EXPECT_EQ(lm->numEnemies, 4.0f);

    std::multiset<W> weapons;
    for (const auto& ref : lm->characters) {
        const PlayerCharacter* c = ref.get();
        if (!c || c->isPlayer) continue;
        EXPECT_TRUE(c->isAlive) << c->gameObject().name;
        EXPECT_GE(c->waypoints.size(), 2u) << c->gameObject().name << " has no route";
        weapons.insert(c->humanWeapon);
    }
    EXPECT_EQ(weapons, (std::multiset<W>{W::MELEE_1, W::PISTOL, W::ASSAULT_RIFLE, W::RPG}));
    vk::RunReport r = game->report();
    ASSERT_TRUE(r.level);
    EXPECT_EQ(r.level->enemiesAlive, 4);
    // Campaign rules count the player's bullets: he starts with the level's.
    ASSERT_TRUE(r.player);
    EXPECT_EQ(r.player->weapon, "ASSAULT_RIFLE");
    EXPECT_EQ(r.player->ammo, 120);
}

}  // namespace
