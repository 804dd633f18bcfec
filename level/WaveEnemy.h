// One enemy group of a wave: what to build, how many, how fast they come and
// how they are tuned. The preset values are the first pass; init scales them
// for later passes over the wave table, always from the values captured at
// the first set-up, so a group set up twice for one pass ends the same.
#pragma once

#include <cstdint>

#include "characters/PlayerCharacter.h"
#include "combat/HumanProperties.h"
#include "level/LevelManager.h"
#include "level/WaveManager.h"
#include "platform/core/component.h"
#include "visuals/MaterialSettings.h"

class WaveEnemy : public vk::Component {
public:
    int32_t quantity = 1;
    float spawnRate = 1.0f;  // seconds between batches, per unit of the batch
    float hp = -1.0f;
    float scoreMultiplier = 1.0f;
    float customScoreMultiplier = -1.0f;  // not used
    float speedMultiplier = 1.0f;
    float attackRateMultiplier = 1.0f;
    float attackRangeMultiplier = 1.0f;
    float attackDamageMultiplier = 1.0f;
    float bulletSpeedMultiplier = 1.0f;
    float knockbackMultiplier = 1.0f;
    float scalingMultiplier = 1.0f;
    float secondaryAttackEffect = 1.0f;
    float secondaryAttackRate = 1.0f;
    float weaponBurstTimer = -1.0f;   // -1: the weapon's own
    int32_t weaponBurstBullets = -1;  // -1: the weapon's own
    float numCoins = 1.0f;
    int32_t difficulty = 1;
    WaveManager::enemyTypes enemyType = WaveManager::enemyTypes::HUMAN;
    WaveManager::infantryTypes infantryType = WaveManager::infantryTypes::INFANTRY;  // not used
    WaveManager::vehicleTypes vehicleType = WaveManager::vehicleTypes::JEEP;
    PlayerCharacter::HumanWeapons weapon = PlayerCharacter::HumanWeapons::PISTOL;
    // The first value means no override.
    PlayerCharacter::BulletTypes bulletType = PlayerCharacter::BulletTypes::BULLET_SMALL;
    PlayerCharacter::SecondaryAttacks secondaryAttack = PlayerCharacter::SecondaryAttacks::UNSET;
    HumanProperties::HumanSkins humanSkin = HumanProperties::HumanSkins::BOMB_BLACK;
    HumanProperties::HumanSkinCategories humanSkinCategory = HumanProperties::HumanSkinCategories::UNSET;
    MaterialSettings::MATERIAL_TYPES_MILITARY materialColor = MaterialSettings::MATERIAL_TYPES_MILITARY::UNSET;
    bool hasArmor = false;
    bool isBoss = false;  // copied from the wave at set-up

    // Scales the group for pass `difficulty` (0 is the first); the arcade type
    // is not used.
    void init(int32_t difficulty, LevelManager::ArcadeTypes arcadeType);

private:
    float numCoinsDefault = -1.0f;
    float speedMultiplierDefault = 0.0f;
    float attackRateMultiplierDefault = 0.0f;
    float hpDefault = 0.0f;
    float quantityDefault = 0.0f;
    bool firstSetup = true;
};
