/*
 * Turns a character's kind, weapons and arcade mode into set-up numbers. No state is kept: the
 * functions work from their arguments and the GAMERULES values. Weapons fall into two ammunition
 * classes, bullets and special, and the pick-up, best-weapon and starting-ammunition functions all
 * follow that split.
 */
#include "characters/CharacterRules.h"

#include <algorithm>

#include "game/GAMERULES.h"
#include "game/PlayerData.h"

namespace character_rules {

namespace {

// Wider than usesSpecialAmmo: this decides where the gun sits, so the assault rifle and the
// minigun count too.
bool longGun(HumanWeapons w) {
    return w == HumanWeapons::ASSAULT_RIFLE || w == HumanWeapons::RPG || w == HumanWeapons::SNIPER ||
           w == HumanWeapons::MINI_GUN;
}

}  // namespace

bool owns(const WeaponSet& weapons, HumanWeapons w) {
    return std::find(weapons.begin(), weapons.end(), w) != weapons.end();
}

bool usesSpecialAmmo(HumanWeapons w) { return w == HumanWeapons::RPG || w == HumanWeapons::SNIPER; }

HumanWeapons specialWeapon(const WeaponSet& weapons) {
    if (owns(weapons, HumanWeapons::RPG)) return HumanWeapons::RPG;
    if (owns(weapons, HumanWeapons::SNIPER)) return HumanWeapons::SNIPER;
    return HumanWeapons::NO_WEAPON;
}

HumanWeapons bulletWeapon(const WeaponSet& weapons) {
    // The order of this list is the ranking: a soldier owning a pistol and an assault rifle gets
    // the rifle, whichever was collected first.
    for (HumanWeapons w : {HumanWeapons::MINI_GUN, HumanWeapons::ASSAULT_RIFLE, HumanWeapons::PISTOL})
        if (owns(weapons, w)) return w;
    return HumanWeapons::NO_WEAPON;
}

WeaponSet specialWeapons(const WeaponSet& weapons) {
    WeaponSet out;
    for (HumanWeapons w : weapons)
        if (usesSpecialAmmo(w)) out.push_back(w);
    return out;
}

Pickup weaponPickup(HumanWeapons picked, HumanWeapons inHand) {
    Pickup p;
    switch (picked) {
        case HumanWeapons::MELEE_1: p.equip = inHand == HumanWeapons::NO_WEAPON; break;
        case HumanWeapons::PISTOL:
            // The 10 bullets are granted even when the pistol is not taken in hand, for example
            // while an assault rifle is held.
            p.bullets = 10;
            p.equip = inHand == HumanWeapons::NO_WEAPON || inHand == HumanWeapons::MELEE_1;
            break;
        case HumanWeapons::ASSAULT_RIFLE:
        case HumanWeapons::MINI_GUN:
            // A soldier holding a special weapon keeps it and gains nothing.
            if (!usesSpecialAmmo(inHand)) {
                // Equipped even over a stronger bullet weapon: an assault rifle picked up with the
                // minigun in hand gives 20 bullets and replaces it in hand.
                p.bullets = picked == HumanWeapons::MINI_GUN ? 40 : 20;
                p.equip = true;
            }
            break;
        case HumanWeapons::RPG:
        case HumanWeapons::SNIPER:
            p.specialBullets = 5;
            p.equip = true;
            break;
        case HumanWeapons::NO_WEAPON:
        case HumanWeapons::GRENADE: break;
    }
    return p;
}

float defaultHitpointsMax(PlayerCharacter::CharacterTypes type, Vehicle::VehicleTypes vehicleType) {
    using T = PlayerCharacter::CharacterTypes;
    switch (type) {
        case T::HUMAN: return 2.0f;
        case T::VEHICLE: return vehicleType == Vehicle::VehicleTypes::CAR ? 2.0f : 3.0f;
        case T::AIR: return 1.0f;
        case T::TURRET: return 2.0f;
        case T::ALL: break;
    }
    return 2.0f;
}

int32_t enemyStartBullets(const WeaponSet& weapons) {
    // The first match decides and amounts are not added up: minigun and pistol together give 50,
    // not 60. Without a bullet weapon the result stays -1.
    if (owns(weapons, HumanWeapons::MINI_GUN)) return 50;
    if (owns(weapons, HumanWeapons::ASSAULT_RIFLE)) return 25;
    if (owns(weapons, HumanWeapons::PISTOL)) return 10;
    return -1;
}

int32_t enemyStartSpecialBullets(const WeaponSet& weapons) {
    return owns(weapons, HumanWeapons::RPG) || owns(weapons, HumanWeapons::SNIPER) ? 5 : -1;
}

float arcadeHitpoints(const CharacterUpgrades& upgrades) { return GAMERULES::getHPMax(upgrades.hitpointsEffect); }

float arcadeSecondaryCooldown(LevelManager::ArcadeTypes arcadeType) {
    switch (arcadeType) {
        case LevelManager::ArcadeTypes::TANK: return GAMERULES::cooldownDodge;
        case LevelManager::ArcadeTypes::SNIPER: return GAMERULES::cooldownVision;
        case LevelManager::ArcadeTypes::RIFLE: return GAMERULES::cooldownNuke;
    }
    return GAMERULES::cooldownNuke;
}

float campaignSecondaryCooldown(float secondaryRate, bool rapidGrenades) {
    // A rate of 2 gives a cool-down of 6, or of 2 with rapid grenades.
    return rapidGrenades ? secondaryRate : 3.0f * secondaryRate;
}

vk::Vec3 customCrosshairPosition(HumanWeapons w, bool weaponHasCrosshair, float weaponVisionRange) {
    float x = longGun(w) ? 0.125f : 0.0f;
    // A vision range of 2 puts the crosshair at 0.8 + 0.4 = 1.2; for a weapon without a crosshair
    // the range is ignored.
    float z = weaponHasCrosshair ? 0.8f + 0.2f * weaponVisionRange : 0.8f;
    return {x, 0.4f, z};
}

vk::Vec3 customBulletPointPosition(HumanWeapons w) {
    return longGun(w) ? vk::Vec3{0.125f, 0.4f, 0.5f} : vk::Vec3{0.0f, 0.4f, 0.4f};
}

}  // namespace character_rules
