// The numbers of a character's set-up that follow from its kind, its weapons
// and the arcade rules alone: default hit points, starting ammunition, what a
// weapon pick-up adds and whether it is taken in hand, the best weapon of a
// class, cool-down targets and where the soldier's crosshair and muzzle sit.
// PlayerCharacter's set-up reads them from here, so they hold (and test)
// without a level around them.
#pragma once

#include <cstdint>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/Vehicle.h"
#include "level/LevelManager.h"
#include "platform/core/math.h"

struct CharacterUpgrades;

namespace character_rules {

using HumanWeapons = PlayerCharacter::HumanWeapons;
using WeaponSet = std::vector<HumanWeapons>;

bool owns(const WeaponSet& weapons, HumanWeapons w);
// RPG and sniper rifle count on the special ammunition.
bool usesSpecialAmmo(HumanWeapons w);

// RPG, else sniper rifle, else none.
HumanWeapons specialWeapon(const WeaponSet& weapons);
// Minigun, else assault rifle, else pistol, else none.
HumanWeapons bulletWeapon(const WeaponSet& weapons);
// The owned RPG and sniper entries in the order they were collected.
WeaponSet specialWeapons(const WeaponSet& weapons);

// What picking up `picked` does while `inHand` is held.
struct Pickup {
    int32_t bullets = 0;
    int32_t specialBullets = 0;
    bool equip = false;
};
Pickup weaponPickup(HumanWeapons picked, HumanWeapons inHand);

// A hit-point maximum for a character whose template set none.
// `vehicleType` matters only for a VEHICLE.
float defaultHitpointsMax(PlayerCharacter::CharacterTypes type, Vehicle::VehicleTypes vehicleType);

// An enemy soldier's ammunition when its template leaves it at -1.
int32_t enemyStartBullets(const WeaponSet& weapons);
int32_t enemyStartSpecialBullets(const WeaponSet& weapons);

// The player's arcade hit points: the hit-point upgrade on the default 100.
float arcadeHitpoints(const CharacterUpgrades& upgrades);

// The player's secondary ability cool-down in an arcade mode.
float arcadeSecondaryCooldown(LevelManager::ArcadeTypes arcadeType);
// The campaign grenade cool-down: three times the rate, or the rate itself
// for a soldier with rapid grenades.
float campaignSecondaryCooldown(float secondaryRate, bool rapidGrenades);

// Local position of the soldier's own crosshair and muzzle for a weapon:
// long guns sit off to the right, the crosshair further out for a long sight.
vk::Vec3 customCrosshairPosition(HumanWeapons w, bool weaponHasCrosshair, float weaponVisionRange);
vk::Vec3 customBulletPointPosition(HumanWeapons w);

}  // namespace character_rules
