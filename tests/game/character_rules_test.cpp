// The numbers of a character's set-up: hit points, ammunition, pick-ups,
// weapon choice, cool-downs and the soldier's crosshair; and the soldier's
// state record carried across vehicles.
#include <gtest/gtest.h>

#include "characters/CharacterRules.h"
#include "characters/PlayerStats.h"
#include "game/GAMERULES.h"
#include "game/PlayerData.h"

namespace {

using namespace character_rules;
using W = PlayerCharacter::HumanWeapons;
using T = PlayerCharacter::CharacterTypes;
using V = Vehicle::VehicleTypes;

// The vehicle argument changes the answer for a VEHICLE: a tank gets 3 points and a car 2. The
// other rows pass TANK simply to fill the parameter.
TEST(CharacterRules, HitpointsWithoutATemplateValue) {
    struct Case {
        T type;
        V vehicle;
        float expected;
    };
    const Case cases[] = {
        {T::HUMAN, V::TANK, 2}, {T::VEHICLE, V::TANK, 3}, {T::VEHICLE, V::CAR, 2}, {T::AIR, V::TANK, 1},
        {T::TURRET, V::TANK, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultHitpointsMax(c.type, c.vehicle), c.expected) << enumName(c.type);
}

// Each level adds 5 points, so level 25 gives 100 x 2.25 = 225. The expected values are whole
// numbers and are compared exactly, so an unrounded float result could fail here.
TEST(CharacterRules, ArcadeHitpointsFollowTheUpgrade) {
    struct Case {
        int level;
        float expected;
    };
    // 100 x (1 + 0.05 x level), rounded half to even.
    const Case cases[] = {{0, 100}, {1, 105}, {3, 115}, {10, 150}, {25, 225}};
    for (const Case& c : cases) {
        CharacterUpgrades u;
        u.hitpointsEffect = c.level;
        u.movementSpeed = 7;  // other upgrades do not touch hit points
        EXPECT_EQ(arcadeHitpoints(u), c.expected) << c.level;
    }
}

// A count of -1 means that no owned weapon uses that kind of ammunition, which differs from an
// empty supply of 0. Amounts are not summed over the weapons: a minigun with a pistol starts with
// 50 bullets, not 50 + 10. An RPG with a pistol fills both kinds, 10 bullets and 5 special.
TEST(CharacterRules, EnemyStartingAmmunition) {
    struct Case {
        WeaponSet weapons;
        int32_t bullets, special;
    };
    const Case cases[] = {
        {{W::MELEE_1, W::NO_WEAPON, W::ASSAULT_RIFLE}, 25, -1},
        {{W::MINI_GUN, W::PISTOL}, 50, -1},
        {{W::PISTOL}, 10, -1},
        {{W::RPG, W::PISTOL}, 10, 5},
        {{W::SNIPER}, -1, 5},
        {{W::MELEE_1}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enemyStartBullets(c.weapons), c.bullets);
        EXPECT_EQ(enemyStartSpecialBullets(c.weapons), c.special);
    }
}

// Ammunition and equipping are decided separately. A pistol yields 10 bullets even when the rifle
// stays in hand, while a rifle picked up with an RPG in hand yields nothing and is not equipped.
// Special weapons replace what is held in both rows, even one RPG by a sniper rifle. The knife is
// taken up only by empty hands.
TEST(CharacterRules, WeaponPickups) {
    struct Case {
        const char* what;
        W picked, inHand;
        Pickup expected;
    };
    const Case cases[] = {
        {"pistol while holding the knife", W::PISTOL, W::MELEE_1, {10, 0, true}},
        {"pistol while holding a rifle", W::PISTOL, W::ASSAULT_RIFLE, {10, 0, false}},
        {"rifle while holding an rpg", W::ASSAULT_RIFLE, W::RPG, {0, 0, false}},
        {"rifle while holding a pistol", W::ASSAULT_RIFLE, W::PISTOL, {20, 0, true}},
        {"minigun with empty hands", W::MINI_GUN, W::NO_WEAPON, {40, 0, true}},
        {"minigun while holding a sniper rifle", W::MINI_GUN, W::SNIPER, {0, 0, false}},
        {"rpg", W::RPG, W::PISTOL, {0, 5, true}},
        {"sniper rifle while holding an rpg", W::SNIPER, W::RPG, {0, 5, true}},
        {"knife with empty hands", W::MELEE_1, W::NO_WEAPON, {0, 0, true}},
        {"knife while armed", W::MELEE_1, W::PISTOL, {0, 0, false}},
    };
    for (const Case& c : cases) {
        Pickup p = weaponPickup(c.picked, c.inHand);
        EXPECT_EQ(p.bullets, c.expected.bullets) << c.what;
        EXPECT_EQ(p.specialBullets, c.expected.specialBullets) << c.what;
        EXPECT_EQ(p.equip, c.expected.equip) << c.what;
    }
}

// Rank decides the best weapon, not the time of collection: the minigun beats a rifle collected
// after it. The list of specials keeps the order of collection, so sniper then RPG stays that way
// even though the RPG is the best one. With nothing suitable the answers are NO_WEAPON and an
// empty list.
TEST(CharacterRules, BestWeaponOfAClass) {
    struct Case {
        WeaponSet owned;
        W special, bullets;
        WeaponSet specials;
    };
    const Case cases[] = {
        {{W::MELEE_1, W::NO_WEAPON}, W::NO_WEAPON, W::NO_WEAPON, {}},
        {{W::PISTOL, W::MINI_GUN, W::ASSAULT_RIFLE}, W::NO_WEAPON, W::MINI_GUN, {}},
        {{W::PISTOL, W::ASSAULT_RIFLE}, W::NO_WEAPON, W::ASSAULT_RIFLE, {}},
        {{W::SNIPER, W::PISTOL, W::RPG}, W::RPG, W::PISTOL, {W::SNIPER, W::RPG}},
        {{W::SNIPER}, W::SNIPER, W::NO_WEAPON, {W::SNIPER}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(specialWeapon(c.owned), c.special);
        EXPECT_EQ(bulletWeapon(c.owned), c.bullets);
        EXPECT_EQ(specialWeapons(c.owned), c.specials) << "in the order they were collected";
    }
}

// The flag decides whether the given cool-down is used as it stands: 1.5 stays 1.5 with rapid
// grenades and becomes 4.5 without.
TEST(CharacterRules, Cooldowns) {
    EXPECT_EQ(arcadeSecondaryCooldown(LevelManager::ArcadeTypes::TANK), 10.0f);
    EXPECT_EQ(arcadeSecondaryCooldown(LevelManager::ArcadeTypes::SNIPER), 12.0f);
    EXPECT_EQ(arcadeSecondaryCooldown(LevelManager::ArcadeTypes::RIFLE), 15.0f);
    EXPECT_EQ(campaignSecondaryCooldown(1.5f, false), 4.5f);
    EXPECT_EQ(campaignSecondaryCooldown(1.5f, true), 1.5f) << "rapid grenades";
}

// The rows with a crosshair fit a depth of 0.8 + 0.2 x range: the pistol gives 0.8 + 0.6 = 1.4 and
// the rifle 0.8 + 1.8 = 2.6. Without a crosshair the depth stays 0.8 whatever the range, as the
// sniper row shows with 9. Crosshair and muzzle share the same sideways offset for a weapon.
TEST(CharacterRules, CrosshairAndMuzzle) {
    struct Case {
        W weapon;
        bool hasCrosshair;
        float range;
        vk::Vec3 crosshair, muzzle;
    };
    const Case cases[] = {
        {W::PISTOL, true, 3.0f, {0, 0.4f, 1.4f}, {0, 0.4f, 0.4f}},
        {W::ASSAULT_RIFLE, true, 9.0f, {0.125f, 0.4f, 2.6f}, {0.125f, 0.4f, 0.5f}},
        {W::SNIPER, false, 9.0f, {0.125f, 0.4f, 0.8f}, {0.125f, 0.4f, 0.5f}},
        {W::MELEE_1, false, 1.0f, {0, 0.4f, 0.8f}, {0, 0.4f, 0.4f}},
    };
    for (const Case& c : cases) {
        vk::Vec3 x = customCrosshairPosition(c.weapon, c.hasCrosshair, c.range);
        vk::Vec3 m = customBulletPointPosition(c.weapon);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x[i], c.crosshair[i], 1e-6f) << enumName(c.weapon);
            EXPECT_NEAR(m[i], c.muzzle[i], 1e-6f) << enumName(c.weapon);
        }
    }
}

TEST(PlayerStatsRecord, ResetGivesTheSoldierDefaultsAndANewList) {
    PlayerStats stats;
    // This copies the handle, not the list, so the push below is visible through the record too.
    // Keeping it also lets the end of the test compare the old list with the new one.
    PlayerCharacter::WeaponList carried = stats.weaponsCollected;
    carried->push_back(W::RPG);
    EXPECT_EQ(stats.weaponsCollected->size(), 1u) << "the record and the soldier share one list";
    // Every field gets a value unlike its default, so a field that reset() forgot would show up
    // below.
    stats.hitpoints = 1.5f;
    stats.hitpointsMax = 7.0f;
    stats.numBullets = 12;
    stats.numBulletsSpecial = 3;
    stats.hasArmor = true;
    stats.specialWeaponID = 2;
    stats.isSetup = true;

    stats.reset();
    EXPECT_EQ(stats.hitpoints, 3.0f);
    EXPECT_EQ(stats.hitpointsMax, 3.0f);
    EXPECT_EQ(stats.numBullets, 0);
    EXPECT_EQ(stats.numBulletsSpecial, 0);
    EXPECT_FALSE(stats.hasArmor);
    EXPECT_EQ(stats.specialWeaponID, 0);
    EXPECT_FALSE(stats.isSetup);
    ASSERT_TRUE(stats.weaponsCollected);
    EXPECT_TRUE(stats.weaponsCollected->empty());
    // The handles are compared here, not the contents: clearing the shared list in place would
    // pass the emptiness check but fail this one.
    EXPECT_NE(stats.weaponsCollected, carried) << "a new level's record must not keep the last soldier's list";
    EXPECT_EQ(carried->size(), 1u) << "resetting leaves a list still held elsewhere alone";
}

}  // namespace
