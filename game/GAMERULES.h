// The game's tuning table and the small formulas that turn an upgrade level, a
// difficulty step or a random draw into a number. Static members only; nothing
// changes these values at run time.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "combat/Item.h"
#include "platform/ui/color.h"
#include "level/LevelManager.h"

class GAMERULES {
public:
    static constexpr std::string_view VERSION = "0.1";
    static constexpr std::string_view SAVE_LOCATION = "player_arcade2.dat";
    static constexpr bool staticEnemyTurrets = false;
    static constexpr float NUM_HIGHSCORES = 20.0f;
    static constexpr vk::ui::Color COLOR_HIGHSCORES_DEFAULT{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr vk::ui::Color COLOR_HIGHSCORES_PLAYER{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr float hpDefault = 100.0f;
    static constexpr float sniperRatio = 1.0f;
    static constexpr float tankRatio = 0.75f;
    static constexpr float rifleRatio = 0.5f;
    static constexpr float powerDurationDefault = 20.0f;
    static constexpr float powerHealthEffect = 10.0f;
    static constexpr float autoAimDistanceModifier = 1.0f;
    static constexpr float sniperAlarmTimer = 15.0f;
    static constexpr int upgradeCost = 3;
    static constexpr float upgradeIncrease = 0.05f;
    static constexpr float spawnsDifficultyTimerBase = 30.0f;
    static constexpr float spawnBase = 5.0f;
    static constexpr float spawnLevelRate = 0.775f;
    static constexpr float spawnLevelRateIncrease = 0.04f;
    static constexpr float spawnLevelRateMax = 0.95f;
    static constexpr float waveCDtarget = 5.0f;
    static constexpr float waveLevelCDtarget = 3.0f;
    static constexpr float waveDifficultyIncrease = 1.0f;
    static constexpr float waveLevelBaseReward = 50.0f;
    static constexpr float waveLevelEndTarget = 10.0f;
    static constexpr int waveBossCoinReward = 15;
    static constexpr float damageReceivedMultiplier = 5.0f;
    static constexpr float dodgeDamageEnemy = 2.0f;
    static constexpr float hazardDamagePlayer = 2.0f;
    static constexpr float hazardDamageEnemy = 5.0f;
    static constexpr int numCratesManualSpawn = 5;
    static constexpr int numCratesLevelSpawn = 5;
    static constexpr float knockbackForce = 70.0f;
    static constexpr float dodgeDamagePlayer = 10.0f;
    static constexpr float nukeDamagePlayer = 10.0f;
    static constexpr float dodgeChainRange = 6.0f;
    static constexpr float dodgeSpeedArcade = 20.0f;
    static constexpr float dodgeSpeedArcadeEnemy = 15.0f;
    static constexpr float dodgeSpeedCampaign = 14.0f;
    static constexpr float dodgeDurationArcade = 2.35f;
    static constexpr float dodgeDurationArcadeEnemy = 3.0f;
    static constexpr float dodgeDurationCampaign = 1.0f;
    static constexpr float visionDurationArcade = 3.0f;
    static constexpr float freezeDuration = 3.0f;
    static constexpr float freezeRange = 3.75f;
    static constexpr float cooldownDodge = 10.0f;
    static constexpr float cooldownVision = 12.0f;
    static constexpr float cooldownNuke = 15.0f;
    static constexpr float cooldownFreeze = 20.0f;
    static constexpr float cooldownEnemyDodge = 4.0f;
    static constexpr float cooldownEnemyGrenade = 4.0f;
    static constexpr float autoAimResetTimer = 1.5f;
    static constexpr float customAimRange = 4.5f;

    // 1 + upgradeIncrease per level.
    static float getUpgradeEffect(int upgradeLevel);
    // Coins for the next step of an upgrade now at upgradeLevel. Saturates at
    // the largest int instead of wrapping for absurd levels.
    static int getUpgradeCost(int upgradeLevel);
    static float getHPMax(int upgradeLevel);
    static float getCriticalHP();
    // Durations are rounded to one decimal.
    static float getPowerDuration(int upgradeLevel);
    static float getAbility2Duration(int upgradeLevel);
    static int getCoinRewardLevel(int numStars, int levelDifficulty);
    // Seconds between spawns at a difficulty step; shorter with auto-aim.
    static float getSpawnTimer(int difficultyLevel, LevelManager::ArcadeTypes arcadeType);
    // Draws once from 0..9999: 1 + the number of thresholds above the draw.
    static int getTierNumber(std::span<const int> tierChances);
    // The power a crate carries. The first crate of an installation always
    // carries a listed power (and records that, saving the record).
    static Item::ArcadePowerType getRandomPower(LevelManager::ArcadeTypes arcadeType);
    // "mm:ss.hh" and "mm:ss"; minutes grow past two digits, negative parts
    // carry their own minus sign.
    static std::string formatTime(float time);
    static std::string formatTimeShort(float time);
};
