// A character's damage and death on one planet: the arcade table of what an
// enemy bullet takes off the player, the hit rules for each kind of unit
// (armour, invincibility, instant kills, explosions, nukes, the wrecked
// campaign vehicle), death happening once, the player's death ending the
// level and a second delayed blast not swallowing the first.
#include <gtest/gtest.h>

#include <string>

#include "characters/DamageRules.h"
#include "combat/Bullet.h"
#include "combat/Vehicle.h"
#include "game/GAMERULES.h"
#include "planet_world.h"

using planet_world::Body;
using planet_world::BodyPlan;
using CharacterTypes = PlayerCharacter::CharacterTypes;
using HumanWeapons = PlayerCharacter::HumanWeapons;
using ArcadeTypes = LevelManager::ArcadeTypes;
using BulletKind = Bullet::BulletTypes;

namespace {

// The level's rules a hit is judged under.
enum class Rules { CAMPAIGN, CAMPAIGN_WAVES, ARCADE };

// Fixture for the damage tests. A test picks the rules with `useRules`, puts characters down with
// `unit`, makes a `bullet` if the hit needs one, and strikes with `hit`. The base class supplies
// `level` and `scene()`, and the rules go straight into the fields of that shared level.
class DamageWorld : public planet_world::PlanetWorld {
protected:
    // The base world has to exist before a planet can be added to it. `unit` dereferences
    // `planet`, so this must have run before any character is made.
    void SetUp() override {
        PlanetWorld::SetUp();
        planet = &addPlanet(vk::Vec3(0.0f));
    }

    // Overwrites all three fields on each call, so a test can switch rules halfway and nothing of
    // the earlier choice stays behind. Arcade and plain campaign both get ESCAPE as level type,
    // and `arcadeType` is written even when the level is no arcade.
    void useRules(Rules rules, ArcadeTypes arcade = ArcadeTypes::RIFLE) {
        level->isArcade = rules == Rules::ARCADE;
        level->levelType = rules == Rules::CAMPAIGN_WAVES ? LevelManager::LevelTypes::WAVES
                                                          : LevelManager::LevelTypes::ESCAPE;
        level->arcadeType = arcade;
    }

    // Puts one character on the planet, full by default: a `hitpointsMax` of zero or less, like
    // the default -1, means the maximum is taken from `hitpoints`. The returned reference points
    // at the character in the scene, so tests change its flags after this call and before the hit.
    PlayerCharacter& unit(const std::string& name, bool isPlayer, CharacterTypes type, float hitpoints,
                          float hitpointsMax = -1.0f) {
        BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.type = type;
        plan.hitpoints = hitpoints;
        // The counter goes up first, so the first unit leans by 0.2 to the side, the second by 0.4
        // and so on. Units made in one test thus stand in different places.
        plan.up = vk::Vec3(0.2f * static_cast<float>(++units), 1.0f, 0.0f);
        Body b = makeBody(name, *planet, plan);
        PlayerCharacter& c = *b.character;
        c.manager = level;
        c.hitpointsMax = hitpointsMax > 0.0f ? hitpointsMax : hitpoints;
        if (type == CharacterTypes::VEHICLE) {
            // A vehicle starts out driven, because the death of an empty one counts as no kill.
            // Tests that want it empty clear `hasDriver` afterwards.
            c.vehicle = b.root->addComponent<Vehicle>();
            c.vehicle->hasDriver = true;
        }
        // The level has room for one player, so the player made last replaces an earlier one.
        if (isPlayer) level->playerCharacterClass = &c;
        return c;
    }

    // Makes a bullet that is not launched: it only carries the facts a hit is judged by, and `hit`
    // hands it over directly. Without a shooter, `shooterObject` keeps its initial state.
    Bullet& bullet(HumanWeapons weapon, BulletKind kind, float damage, PlayerCharacter* shooter) {
        vk::GameObject& o = scene().createObject("Bullet" + std::to_string(++bullets));
        Bullet* b = o.addComponent<Bullet>();
        b->weaponType = weapon;
        b->bulletType = kind;
        b->damage = damage;
        if (shooter) b->shooterObject = &shooter->gameObject();
        return *b;
    }

    // Goes through the character's real damage entry point. `damage` is the amount passed by the
    // caller and is separate from the bullet's own `damage` field; the two may differ on purpose.
    // With no bullet the shot counts as not fired by the player, since the null check comes before
    // `playerFired`.
    void hit(PlayerCharacter& c, float damage, Bullet* b = nullptr, bool instantKill = false,
             bool isExplosion = false) {
        c.damagePlayer(damage, instantKill, isExplosion, false, -1.0f, b && b->playerFired(), false, b);
    }

    planet_world::Planet* planet = nullptr;
    // Both counters start at zero for each test, because the framework builds a new fixture object
    // every time. They keep places and object names apart within one test.
    int units = 0;
    int bullets = 0;
};

// `bulletDamage` goes onto the bullet itself, and `expectedLoss` is what the player loses from
// 100. In RifleBullet, a bullet of 2 takes 10, leaving 90.
struct BulletCase {
    const char* name;
    ArcadeTypes arcade;
    HumanWeapons weapon;
    BulletKind kind;
    float bulletDamage;
    float expectedLoss;
};

class ArcadePlayerBulletTest : public DamageWorld, public ::testing::WithParamInterface<BulletCase> {};

// Checks the same number twice: once through a full hit on a character, once by asking the rule
// function directly. A mismatch in just one of the two shows whether the table or the way the
// character uses it has changed.
TEST_P(ArcadePlayerBulletTest, EnemyBulletTakesTheTablesShareOffThePlayer) {
    const BulletCase& c = GetParam();
    useRules(Rules::ARCADE, c.arcade);
    PlayerCharacter& player = unit("Player", true, CharacterTypes::HUMAN, 100.0f);
    // The row is about an enemy's bullet, so the shooter must be someone other than the player:
    // `hit` asks the bullet who fired it.
    PlayerCharacter& enemy = unit("Enemy", false, CharacterTypes::HUMAN, 3.0f);
    Bullet& b = bullet(c.weapon, c.kind, c.bulletDamage, &enemy);
    // 123 is a decoy. It would be more than the player's 100 hitpoints, so the test fails if the
    // passed amount is used in place of the table's value for the bullet.
    hit(player, 123.0f, &b);
    EXPECT_FLOAT_EQ(player.hitpoints, 100.0f - c.expectedLoss);
    EXPECT_FLOAT_EQ(damage_rules::arcadePlayerBulletDamage(c.arcade, c.weapon, c.kind, c.bulletDamage),
                    c.expectedLoss);
}

// m = 5. The sniper arcade ignores the bullet's damage; the tank arcade has no
// sniper-rifle case.
INSTANTIATE_TEST_SUITE_P(
    Table, ArcadePlayerBulletTest,
    ::testing::Values(BulletCase{"RifleSniperRifle", ArcadeTypes::RIFLE, HumanWeapons::SNIPER, BulletKind::BULLET, 1, 40},
                      BulletCase{"RifleShell", ArcadeTypes::RIFLE, HumanWeapons::RPG, BulletKind::SHELL, 1, 10},
                      BulletCase{"RifleFireball", ArcadeTypes::RIFLE, HumanWeapons::RPG, BulletKind::SHELL_FIREBALL, 1, 15},
                      BulletCase{"RifleBullet", ArcadeTypes::RIFLE, HumanWeapons::ASSAULT_RIFLE, BulletKind::BULLET, 2, 10},
                      BulletCase{"SniperSniperRifle", ArcadeTypes::SNIPER, HumanWeapons::SNIPER, BulletKind::BULLET, 3, 40},
                      BulletCase{"SniperShell", ArcadeTypes::SNIPER, HumanWeapons::RPG, BulletKind::SHELL, 3, 5},
                      BulletCase{"SniperFireball", ArcadeTypes::SNIPER, HumanWeapons::RPG, BulletKind::SHELL_FIREBALL, 3, 10},
                      BulletCase{"SniperBullet", ArcadeTypes::SNIPER, HumanWeapons::PISTOL, BulletKind::BULLET, 3, 5},
                      BulletCase{"TankSniperRifleByBullet", ArcadeTypes::TANK, HumanWeapons::SNIPER, BulletKind::BULLET, 2, 4},
                      BulletCase{"TankShell", ArcadeTypes::TANK, HumanWeapons::NO_WEAPON, BulletKind::SHELL, 2, 10},
                      BulletCase{"TankFireball", ArcadeTypes::TANK, HumanWeapons::NO_WEAPON, BulletKind::SHELL_FIREBALL, 2, 15},
                      BulletCase{"TankBullet", ArcadeTypes::TANK, HumanWeapons::PISTOL, BulletKind::BULLET, 3, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// What one hit does to one unit.
struct HitCase {
    // The rows below name their fields, and designated initialisers must follow the order of
    // declaration. Moving a field here means reordering it in the rows as well.
    const char* name;
    Rules rules;
    ArcadeTypes arcade;
    bool isPlayer;
    CharacterTypes type;
    float hitpoints;
    float damage;
    bool instantKill = false;
    bool isExplosion = false;
    bool armour = false;
    bool invincible = false;
    bool dodging = false;
    bool paused = false;
    // This and `enemyBullet` are alternatives. If a row set both, the enemy's bullet would replace
    // the nuke in the test body.
    bool nuke = false;          // a player's nuke bullet
    bool enemyBullet = false;   // a bullet some other enemy fired
    // Expected.
    float hitpointsAfter = 0.0f;
    // The defaults describe a unit that lives through the hit, so a row mentions this field just
    // when it expects a death.
    bool alive = true;
    // A row that starts with armour and leaves this out expects the armour to be used up.
    // InstantKillGoesThroughArmour sets it to true, as the kill passes by the armour without
    // spending it.
    bool armourAfter = false;
};

class HitRulesTest : public DamageWorld, public ::testing::WithParamInterface<HitCase> {};

// Builds one situation from the row, strikes once and compares the whole outcome: hitpoints, life,
// the death flag and armour.
TEST_P(HitRulesTest, HitLeavesTheUnitAsTheRulesSay) {
    const HitCase& c = GetParam();
    useRules(c.rules, c.arcade);
    level->isPaused = c.paused;
    // A player exists even when the target is an enemy, both as the level's player and as the
    // shooter of the nuke. When the row is about the player, `target` below is this same character
    // and no second unit is made.
    PlayerCharacter& player = c.isPlayer ? unit("Player", true, c.type, c.hitpoints)
                                         : unit("Player", true, CharacterTypes::HUMAN, 100.0f);
    PlayerCharacter& target = c.isPlayer ? player : unit("Target", false, c.type, c.hitpoints);
    target.hasArmor = c.armour;
    target.POWER_invincible = c.invincible;
    target.isDodging = c.dodging;
    Bullet* b = nullptr;
    if (c.nuke) b = &bullet(HumanWeapons::RPG, BulletKind::NUKE, 1.0f, &player);
    // The shooter is a further enemy, so the bullet comes neither from the target nor from the
    // player.
    if (c.enemyBullet) b = &bullet(HumanWeapons::PISTOL, BulletKind::BULLET, 1.0f, &unit("Other", false, CharacterTypes::HUMAN, 3.0f));

    hit(target, c.damage, b, c.instantKill, c.isExplosion);

    EXPECT_FLOAT_EQ(target.hitpoints, c.hitpointsAfter);
    EXPECT_EQ(target.isAlive, c.alive);
    // `hasDied` must mirror `isAlive`. This matters for units that stay alive at 0 hitpoints, such
    // as the wrecked campaign vehicle and the helicopter: they must not be marked as dead.
    EXPECT_EQ(target.hasDied, !c.alive);
    EXPECT_EQ(target.hasArmor, c.armourAfter);
    // Of the present rows just ArmourAbsorbsOneBullet gets here: the other armoured rows have no
    // bullet, or use an instant kill or a nuke, which armour does not stop.
    if (b && c.armour && !c.instantKill && !c.nuke) {
        EXPECT_TRUE(b->hasExploded) << "armour stops the bullet at once";
    }
}

// The row NukeStripsArmourThenHurts expects its target to survive with 20 - kNuke, so this value
// has to stay below 20 or that row needs more hitpoints.
constexpr float kNuke = GAMERULES::nukeDamagePlayer;  // ability upgrade level 0: effect 1

// The vehicle rows mark the line between wrecked and destroyed. A campaign player's vehicle at 1
// hit for 2 explodes, while 1 hit for 1, or 0.5 hit for 0.75, leaves a wreck that is still alive
// at 0. An enemy's vehicle explodes at exactly 0. In the arcade a hit of 0.2 is enough to take the
// full hitpoint, and there the player's vehicle explodes at 0 too. Row names become part of the
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, HitRulesTest,
    ::testing::Values(
        HitCase{.name = "CampaignEnemyTakesTheDamage", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 3, .damage = 1, .hitpointsAfter = 2},
        HitCase{.name = "CampaignPlayerTakesItPlain", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 3, .damage = 1, .hitpointsAfter = 2},
        HitCase{.name = "WaveLevelPlayerTakesItTimesFive", .rules = Rules::CAMPAIGN_WAVES, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 1, .hitpointsAfter = 95},
        HitCase{.name = "ArcadeExplosionDoesTwoToThePlayer", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 7, .isExplosion = true, .hitpointsAfter = 98},
        HitCase{.name = "ArcadeExplosionDoesFiveToAnEnemy", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 10, .damage = 1, .isExplosion = true, .hitpointsAfter = 5},
        HitCase{.name = "CampaignExplosionDoesWhatIsPassed", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 10, .damage = 1, .isExplosion = true, .hitpointsAfter = 9},
        HitCase{.name = "InvincibleTakesNothing", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 50, .invincible = true, .hitpointsAfter = 100},
        HitCase{.name = "ArcadeDodgeTakesNothing", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 5, .dodging = true, .hitpointsAfter = 100},
        HitCase{.name = "CampaignDodgeStillHurts", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 5, .damage = 1, .dodging = true, .hitpointsAfter = 4},
        HitCase{.name = "PausedDropsTheHit", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 3, .damage = 1, .paused = true, .hitpointsAfter = 3},
        HitCase{.name = "ArmourAbsorbsOneBullet", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 3, .damage = 1, .armour = true, .enemyBullet = true, .hitpointsAfter = 3},
        HitCase{.name = "ArmourAbsorbsAHitOnThePlayer", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 1, .armour = true, .hitpointsAfter = 100},
        HitCase{.name = "InstantKillGoesThroughArmour", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 1, .instantKill = true, .armour = true, .hitpointsAfter = 0, .alive = false, .armourAfter = true},
        HitCase{.name = "InstantKillOnASoldier", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 1, .instantKill = true, .hitpointsAfter = 0, .alive = false},
        HitCase{.name = "InstantKillOnATurret", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::TURRET, .hitpoints = 100, .damage = 1, .instantKill = true, .hitpointsAfter = 0, .alive = false},
        HitCase{.name = "PlayerAtPointFourHitForOneDies", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 0.4f, .damage = 1, .hitpointsAfter = 0, .alive = false},
        HitCase{.name = "NukeStripsArmourThenHurts", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 20, .damage = 1, .armour = true, .nuke = true, .hitpointsAfter = 20 - kNuke},
        HitCase{.name = "NukeSparesThePlayer", .rules = Rules::ARCADE, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::HUMAN, .hitpoints = 100, .damage = 1, .nuke = true, .hitpointsAfter = 100},
        HitCase{.name = "SniperArcadeStrayBulletHalvesAnEnemy", .rules = Rules::ARCADE, .arcade = ArcadeTypes::SNIPER, .isPlayer = false, .type = CharacterTypes::HUMAN, .hitpoints = 10, .damage = 1, .enemyBullet = true, .hitpointsAfter = 5},
        HitCase{.name = "CampaignVehicleOverkillExplodes", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::VEHICLE, .hitpoints = 1, .damage = 2, .hitpointsAfter = 0, .alive = false},
        HitCase{.name = "CampaignVehicleAtExactlyZeroIsWrecked", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::VEHICLE, .hitpoints = 1, .damage = 1, .hitpointsAfter = 0},
        HitCase{.name = "CampaignVehicleBelowOneIsWrecked", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = true, .type = CharacterTypes::VEHICLE, .hitpoints = 0.5f, .damage = 0.75f, .hitpointsAfter = 0},
        HitCase{.name = "ArcadeVehicleAtZeroExplodes", .rules = Rules::ARCADE, .arcade = ArcadeTypes::TANK, .isPlayer = true, .type = CharacterTypes::VEHICLE, .hitpoints = 1, .damage = 0.2f, .hitpointsAfter = 0, .alive = false},
        HitCase{.name = "EnemyVehicleAtZeroExplodes", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::VEHICLE, .hitpoints = 1, .damage = 1, .hitpointsAfter = 0, .alive = false},
        HitCase{.name = "HelicopterOnlyLosesHitpoints", .rules = Rules::CAMPAIGN, .arcade = ArcadeTypes::RIFLE, .isPlayer = false, .type = CharacterTypes::AIR, .hitpoints = 1, .damage = 2, .hitpointsAfter = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Brings the tank to exactly 0, the case that wrecks and does not kill, then keeps hitting the
// wreck.
TEST_F(DamageWorld, WreckedCampaignVehicleIsDisabledNotKilled) {
    useRules(Rules::CAMPAIGN);
    PlayerCharacter& tank = unit("Player", true, CharacterTypes::VEHICLE, 1.0f);
    hit(tank, 1.0f);
    EXPECT_TRUE(tank.vehicle->isDisabled);
    EXPECT_TRUE(tank.isAlive);
    EXPECT_FALSE(level->isGameOver);
    // Further hits leave the wreck at 0: it is its own countdown that blows
    // it up, and the player may still get out.
    hit(tank, 0.5f);
    // On an intact tank with 1 hitpoint, a hit this far beyond what is left would be overkill and
    // blow it up. The wreck has to withstand it.
    hit(tank, 5.0f);
    EXPECT_TRUE(tank.isAlive);
    EXPECT_FLOAT_EQ(tank.hitpoints, 0.0f);
    EXPECT_FALSE(level->isGameOver);
}

// After the first death the enemy is struck again in three ways: an ordinary hit, an instant kill
// and a direct `killCharacter`. The kill counter must stay at 1 through them all, so the guard
// against a second death has to cover each route.
TEST_F(DamageWorld, SoldierDiesOnceAndCountsOneKill) {
    useRules(Rules::CAMPAIGN);
    unit("Player", true, CharacterTypes::HUMAN, 3.0f);
    PlayerCharacter& enemy = unit("Enemy", false, CharacterTypes::HUMAN, 1.0f);
    hit(enemy, 5.0f);
    EXPECT_FALSE(enemy.isAlive);
    EXPECT_FLOAT_EQ(level->numEnemiesKilled, 1.0f);
    hit(enemy, 5.0f);
    hit(enemy, 1.0f, nullptr, true);
    enemy.killCharacter(true);
    EXPECT_FLOAT_EQ(level->numEnemiesKilled, 1.0f) << "a dead body is not killed again";
    EXPECT_FLOAT_EQ(enemy.hitpoints, 0.0f);
    EXPECT_FALSE(level->isGameOver) << "an enemy's death does not end the level";
}

TEST_F(DamageWorld, EmptyVehicleCountsNoKill) {
    useRules(Rules::CAMPAIGN);
    unit("Player", true, CharacterTypes::HUMAN, 3.0f);
    PlayerCharacter& jeep = unit("Jeep", false, CharacterTypes::VEHICLE, 1.0f);
    // Has to be cleared before the hit, since the kill is credited or withheld when the vehicle
    // dies.
    jeep.vehicle->hasDriver = false;
    hit(jeep, 3.0f);
    EXPECT_FALSE(jeep.isAlive);
    EXPECT_FLOAT_EQ(level->numEnemiesKilled, 0.0f);
}

// One way for the player to die: the rules in force and the kind of unit the player is.
struct DeathCase {
    const char* name;
    Rules rules;
    CharacterTypes type;
};

class PlayerDeathTest : public DamageWorld, public ::testing::WithParamInterface<DeathCase> {};

// A hit of 50 on 2 hitpoints is far more than needed, so the result does not hang on fine
// differences in scaling. The TANK arcade is set for the campaign row too, where the level is not
// marked as an arcade.
TEST_P(PlayerDeathTest, PlayersDeathEndsTheLevel) {
    useRules(GetParam().rules, ArcadeTypes::TANK);
    PlayerCharacter& player = unit("Player", true, GetParam().type, 2.0f);
    hit(player, 50.0f);
    EXPECT_FALSE(player.isAlive);
    EXPECT_TRUE(player.hasDied);
    EXPECT_TRUE(level->isGameOver);
    EXPECT_FLOAT_EQ(level->numEnemiesKilled, 0.0f) << "the player is no enemy kill";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerDeathTest,
                         ::testing::Values(DeathCase{"CampaignSoldier", Rules::CAMPAIGN, CharacterTypes::HUMAN},
                                           DeathCase{"ArcadeSoldier", Rules::ARCADE, CharacterTypes::HUMAN},
                                           DeathCase{"ArcadeTank", Rules::ARCADE, CharacterTypes::VEHICLE}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bullet passes through three enemies. The count lives on the bullet and goes up with each
// kill, and a victim keeps the number it reached: the first gets 1, the second 2. The survivor is
// not killed, so its own number stays 0 and the bullet stays at 2.
TEST_F(DamageWorld, SniperChainCountsOnTheBullet) {
    useRules(Rules::ARCADE, ArcadeTypes::SNIPER);
    PlayerCharacter& player = unit("Player", true, CharacterTypes::HUMAN, 100.0f);
    PlayerCharacter& first = unit("First", false, CharacterTypes::HUMAN, 1.0f);
    PlayerCharacter& second = unit("Second", false, CharacterTypes::HUMAN, 1.0f);
    // 10 hitpoints, so that this enemy outlives a hit that kills the two before it.
    PlayerCharacter& survivor = unit("Survivor", false, CharacterTypes::HUMAN, 10.0f);
    Bullet& b = bullet(HumanWeapons::SNIPER, BulletKind::BULLET, 1.0f, &player);
    hit(first, 1.0f, &b);
    hit(second, 1.0f, &b);
    hit(survivor, 1.0f, &b);
    EXPECT_EQ(b.sniperCombo, 2);
    EXPECT_EQ(first.sniperCombo, 1);
    EXPECT_EQ(second.sniperCombo, 2);
    EXPECT_EQ(survivor.sniperCombo, 0);
}

// A character holds one pending blast. When a second arrives, the waiting one is applied on the
// spot, 10 - 2 = 8, and the timer starts again from 0 with the new delay of 0.5. The flag still
// set at the end belongs to the second blast.
TEST_F(DamageWorld, SecondDelayedBlastAppliesTheFirstAtOnce) {
    useRules(Rules::CAMPAIGN);
    unit("Player", true, CharacterTypes::HUMAN, 10.0f);
    PlayerCharacter& enemy = unit("Enemy", false, CharacterTypes::HUMAN, 10.0f);
    enemy.damagePlayerDelayed(1.0f);
    EXPECT_FLOAT_EQ(enemy.hitpoints, 10.0f) << "the blast waits";
    EXPECT_TRUE(enemy.damagePending);
    EXPECT_FLOAT_EQ(enemy.damageDelayTarget, 1.0f);
    // Set by hand instead of running frames. 0.7 is short of the 1.0 target, so the first blast is
    // still waiting when the second comes, and the old progress must not carry over to it.
    enemy.damageDelayTimer = 0.7f;  // part of the wait has passed
    enemy.damagePlayerDelayed(0.5f);
    EXPECT_FLOAT_EQ(enemy.hitpoints, 8.0f) << "the first blast is not lost";
    EXPECT_TRUE(enemy.damagePending);
    EXPECT_FLOAT_EQ(enemy.damageDelayTimer, 0.0f);
    EXPECT_FLOAT_EQ(enemy.damageDelayTarget, 0.5f);
}

// A blast's delayed hit lands through the character's own frame update, not
// a frame before its delay is up.
TEST_F(DamageWorld, DelayedBlastLandsOnceItsDelayHasRun) {
    struct Row {
        const char* name;
        float delay;
        // A frame is 1/60 s. For a delay of 0.1, 5 frames are about 0.083 s and the 2 further ones
        // reach 0.117 s; for 0.5, 29 frames are about 0.483 s and 31 reach 0.517 s. The frame that
        // falls right on the delay is left unchecked, so rounding in the summed time cannot decide
        // the test.
        int framesBefore;  // frames that stay short of the delay
    };
    const Row rows[] = {{"at once", 0.0f, 0}, {"a tenth", 0.1f, 5}, {"half a second", 0.5f, 29}};
    useRules(Rules::CAMPAIGN);
    unit("Player", true, CharacterTypes::HUMAN, 10.0f);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayerCharacter& enemy = unit(std::string("Enemy ") + r.name, false, CharacterTypes::HUMAN, 10.0f);
        // Lets the new unit go through one frame before the blast is set, so that frame is not
        // counted in the delay.
        frames(1);
        enemy.damagePlayerDelayed(r.delay);
        // Runs no frames for the row with zero delay: even then the hit must still be pending
        // right after the call and land in a later frame.
        frames(r.framesBefore);
        EXPECT_FLOAT_EQ(enemy.hitpoints, 10.0f) << "landed early";
        EXPECT_TRUE(enemy.damagePending);
        frames(2);
        EXPECT_FLOAT_EQ(enemy.hitpoints, 8.0f);
        EXPECT_FALSE(enemy.damagePending);
        // Another half second, to catch a blast whose pending flag or timer would let it land a
        // second time.
        frames(30);
        EXPECT_FLOAT_EQ(enemy.hitpoints, 8.0f) << "one blast, one hit";
    }
}

// The run's kill count goes up by one for each enemy's death whatever the
// level's rules credit it with; the player's own death and an empty vehicle
// are no kills.
TEST_F(DamageWorld, EveryEnemyDeathCountsForTheRun) {
    // `driven` matters for vehicles alone, and `counted` is by how much the run's counter should
    // rise.
    struct Row {
        const char* name;
        Rules rules;
        bool isPlayer;
        CharacterTypes type;
        bool driven;
        int counted;
    };
    const Row rows[] = {
        {"campaign soldier", Rules::CAMPAIGN, false, CharacterTypes::HUMAN, true, 1},
        {"campaign waves soldier", Rules::CAMPAIGN_WAVES, false, CharacterTypes::HUMAN, true, 1},
        {"arcade soldier", Rules::ARCADE, false, CharacterTypes::HUMAN, true, 1},
        {"arcade tank", Rules::ARCADE, false, CharacterTypes::VEHICLE, true, 1},
        {"empty vehicle", Rules::CAMPAIGN, false, CharacterTypes::VEHICLE, false, 0},
        {"the player", Rules::CAMPAIGN, true, CharacterTypes::HUMAN, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        useRules(r.rules);
        // The player's death ends the level. Resetting the flag keeps the rows independent,
        // wherever the player's row stands in the list.
        level->isGameOver = false;
        // Enemy rows get a fresh player, which takes the place of the one before it. In the
        // player's own row the victim is the player.
        if (!r.isPlayer) unit("Player", true, CharacterTypes::HUMAN, 10.0f);
        PlayerCharacter& victim = unit(std::string("Victim ") + r.name, r.isPlayer, r.type, 1.0f);
        if (victim.vehicle) victim.vehicle->hasDriver = r.driven;
        // The counter is static, so it carries over between rows and tests. Only the difference
        // from this reading says anything.
        const int32_t before = LevelManager::enemiesKilledInRun;
        hit(victim, 5.0f);
        ASSERT_FALSE(victim.isAlive);
        EXPECT_EQ(LevelManager::enemiesKilledInRun - before, r.counted);
        // Calls the kill directly on the dead body, past the damage rules, to show that the
        // counter is guarded there too.
        victim.killCharacter(true);
        EXPECT_EQ(LevelManager::enemiesKilledInRun - before, r.counted) << "a dead body is not counted again";
    }
}

// Freezing stops movement and sets the timer to the ability's duration at upgrade level 0;
// `unFreeze` must undo both flags. The enemy is thawed before it is killed, so the last check sees
// a new freeze being refused and not an old one left over.
TEST_F(DamageWorld, FreezeHoldsALivingUnitOnly) {
    useRules(Rules::ARCADE);
    unit("Player", true, CharacterTypes::HUMAN, 10.0f);
    PlayerCharacter& enemy = unit("Enemy", false, CharacterTypes::HUMAN, 10.0f);
    enemy.freeze();
    EXPECT_TRUE(enemy.isFrozen);
    EXPECT_TRUE(enemy.movementPaused);
    EXPECT_FLOAT_EQ(enemy.freezeTimerTarget, GAMERULES::getAbility2Duration(0));
    enemy.unFreeze();
    EXPECT_FALSE(enemy.isFrozen);
    EXPECT_FALSE(enemy.movementPaused);

    hit(enemy, 50.0f);
    enemy.freeze();
    EXPECT_FALSE(enemy.isFrozen) << "a dead body is not frozen";
}

// The rows fit 0.35 for each started group of eight, counting coins from 1. Coin 8 is still in the
// first group at 0.35, coin 9 opens the second at 0.7 and coin 17 the third at 1.05. Both sides of
// each step are tested, where an off-by-one would show.
TEST(DamageRules, CoinsSpreadFurtherEveryEight) {
    struct Row {
        int coin;
        float distance;
    };
    for (Row r : {Row{1, 0.35f}, Row{8, 0.35f}, Row{9, 0.7f}, Row{16, 0.7f}, Row{17, 1.05f}})
        EXPECT_FLOAT_EQ(damage_rules::coinDistance(r.coin), r.distance) << "coin " << r.coin;
}

// Hitpoints stop at 0, and `overkill` tells whether the hit went beyond. For an enemy, 0.5 hit for
// 0.75 is overkill; for the player the same hit is not, nor is 0.4 hit for 1, while 1 hit for 2
// is. The wrecked and exploding vehicle rows above show the same split on real characters.
TEST(DamageRules, HitpointsLandAtZeroWithOrWithoutOverkill) {
    struct Row {
        float hitpoints, damage;
        bool isPlayer;
        float after;
        bool overkill;
    };
    for (Row r : {Row{3, 1, false, 2, false}, Row{1, 1, true, 0, false}, Row{1, 2, true, 0, true},
                  Row{0.5f, 0.75f, true, 0, false}, Row{0.5f, 0.75f, false, 0, true}, Row{0.4f, 1, true, 0, false}}) {
        damage_rules::HitpointsAfter a = damage_rules::hitpointsAfter(r.hitpoints, r.damage, r.isPlayer);
        EXPECT_FLOAT_EQ(a.hitpoints, r.after) << r.hitpoints << " hit for " << r.damage;
        EXPECT_EQ(a.overkill, r.overkill) << r.hitpoints << " hit for " << r.damage;
    }
}

}  // namespace
