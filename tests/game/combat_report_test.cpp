// What the run report says of a fight in the skirmish: the player's weapon
// and ammunition as the weapon set-up left them, the bullets in flight, and
// the enemies killed during the run, which go on counting when the level
// is played again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "content/scenes/skirmish.h"
#include "game/GameManager.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/settings.h"
#include "skirmish_fixture.h"
#include "support/headless_game.h"

namespace {

// Each test sets live objects to a known state and compares them with a report taken from the
// running game. The helpers read the level and the scene directly, so the expected figures don't
// come from the report itself.
class CombatReport : public SkirmishFixture {
protected:
    PlayerCharacter& player() { return *level().playerCharacterClass.get(); }
    // The skip count goes down only for living enemies, because it is tested last in the
    // condition: enemy(1) is the second one alive. After a kill, enemy() gives the next survivor,
    // or null when too few are left.
    PlayerCharacter* enemy(int skip = 0) {
        for (const auto& ref : level().characters)
            if (PlayerCharacter* c = ref.get(); c && !c->isPlayer && c->isAlive && skip-- == 0) return c;
        return nullptr;
    }
    int bulletsInFlight() {
        int n = 0;
        for (const Bullet* b : game->scene().findObjectsOfType<Bullet>()) n += b->isSetup && !b->hasExploded;
        return n;
    }
};

TEST_F(CombatReport, PlayersWeaponAndAmmunitionAreWhatTheSetUpGaveHim) {
    ASSERT_TRUE(LevelManager::instance);
    PlayerCharacter& pc = player();
    vk::RunReport r = game->report();
    ASSERT_TRUE(r.player);
    EXPECT_EQ(r.player->weapon, std::string(enumName(pc.humanWeapon)));
    // The comparison above would also pass if both sides were unset, so the unarmed name is ruled
    // out separately.
    EXPECT_NE(r.player->weapon, "NO_WEAPON");
    EXPECT_EQ(r.player->ammo, pc.numBullets);
    EXPECT_EQ(r.player->ammoSpecial, pc.numBulletsSpecial);
    // Set up from the level's start ammunition, never the unset -1.
    EXPECT_EQ(r.player->ammo, level().startAmmo);
    EXPECT_EQ(r.player->ammoSpecial, level().startAmmoSpecial);

    // Two different numbers, so a report that swapped the two kinds of ammunition would fail.
    pc.numBullets = 7;
    pc.numBulletsSpecial = 2;
    // The report has to be taken again, as r still holds the figures from before the change.
    r = game->report();
    EXPECT_EQ(r.player->ammo, 7);
    EXPECT_EQ(r.player->ammoSpecial, 2);
}

TEST_F(CombatReport, BulletsInFlightAreCountedUntilTheyExplode) {
    vk::RunReport r = game->report();
    ASSERT_TRUE(r.level);
    EXPECT_EQ(r.level->bulletsAlive, 0) << "the warm-up copies of the templates are no bullets in flight";

    PlayerCharacter* shooter = nullptr;
    // There is no break, so with several pistol carriers the last one listed shoots.
    for (const auto& ref : level().characters)
        if (PlayerCharacter* c = ref.get(); c && !c->isPlayer && c->humanWeapon == PlayerCharacter::HumanWeapons::PISTOL)
            shooter = c;
    ASSERT_NE(shooter, nullptr);
    level().startGame();  // shots wait for the game to start
    shooter->attack(true, nullptr, true, true);
    game->stepFrames(1);
    const int flying = bulletsInFlight();
    ASSERT_GT(flying, 0) << "the shot left the muzzle";
    EXPECT_EQ(game->report().level->bulletsAlive, flying);

    // No frame is stepped between the explosions and the report below, so an exploded bullet must
    // drop out of the count at once.
    for (Bullet* b : game->scene().findObjectsOfType<Bullet>())
        if (b->isSetup && !b->hasExploded) b->explode(true, b->physicsPosition(), false, false, false, true, nullptr);
    EXPECT_EQ(game->report().level->bulletsAlive, 0);
}

TEST_F(CombatReport, EnemiesKilledCountEveryDeathOfTheRun) {
    // The count may not start at zero, so the checks below use the difference from this figure.
    const int killedBefore = game->report().level->enemiesKilled;
    EXPECT_EQ(game->report().level->enemiesAlive, 4);
    struct Row {
        const char* how;
        bool instantKill;
        bool isExplosion;
    };
    int killed = 0;
    PlayerCharacter* last = nullptr;
    // Each row kills a fresh enemy: after the explosion, the second row, the report must show 2
    // more killed and 4 - 2 = 2 alive.
    for (const Row& row : {Row{"a shot", false, false}, Row{"an explosion", false, true}, Row{"a knife", true, false}}) {
        SCOPED_TRACE(row.how);
        PlayerCharacter* e = enemy();
        ASSERT_NE(e, nullptr);
        e->damagePlayer(100.0f, row.instantKill, row.isExplosion, true, -1.0f, true, false, nullptr);
        ASSERT_FALSE(e->isAlive);
        last = e;
        ++killed;
        game->stepFrames(1);
        vk::RunReport r = game->report();
        EXPECT_EQ(r.level->enemiesKilled - killedBefore, killed);
        EXPECT_EQ(r.level->enemiesAlive, 4 - killed);
    }
    // A body struck again is not a second kill.
    last->damagePlayer(100.0f, true, false, true, -1.0f, true, false, nullptr);
    // Killing the body directly must not count either, so the total stays at 3.
    last->killCharacter(true);
    EXPECT_EQ(game->report().level->enemiesKilled - killedBefore, killed);
}

}  // namespace
