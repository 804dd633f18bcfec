// The one saved player record and its nested records. Field order is the
// declaration order of the save file's classes; do not reorder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"

// Progress on one level, matched to the catalogue by levelID alone; the list it sits in tells the
// mode.
struct LevelProgress {
    std::string levelID;
    bool objective_completed = false;
    bool objective_enemiesKilled = false;
    bool objective_timerBeat = false;
    bool objective_hpBeat = false;
    float finishTime = -1;
    int32_t numStars = 0;
    std::vector<int32_t> coinsCollected;
};

struct CharacterUpgrades {
    int32_t movementSpeed = 0;
    int32_t attackRate = 0;
    int32_t abilityEffect = 0;
    int32_t ability2Effect = 0;
    int32_t powerDuration = 0;
    int32_t hitpointsEffect = 0;
    int32_t attackDamage = 0;
    int32_t critChance = 0;
    int32_t coins = 0;
    int32_t units = 0;
};

struct VehicleUpgrades {
    int32_t characterID = 0;
    int32_t HITPOINTS = 0;
    int32_t SPINNING = 0;
    int32_t MOVEMENT = 0;
    int32_t BATTERY = 0;
};

struct CharacterItems {
    int32_t units = 0;
};

struct ArcadeData {
    float highscoreTank = 0;
    float highscoreSniper = 0;
    float highscoreRifle = 0;
    // The daily bests are 0 in a freshly constructed record but -1 after resetDaily, so the two
    // states differ.
    float dailyBestTank = 0;
    float dailyBestSniper = 0;
    float dailyBestRifle = 0;

    void reset();
    void resetDaily();
};

struct ProfileData {
    // False here, but reset() turns it on for a new player.
    bool publicResults = false;
    std::string playerName;
    std::string playerGUID;
    int32_t playerCharacterID = 0;
    // GameManager::parseAwards adds to this in 64 bits and clamps to the int32_t range; a negative
    // payout lowers it.
    int32_t numCoins = 0;
    int32_t xp = 0;

    void reset();
};

struct SettingsData {
    bool showNotifications = false;
    bool vibrate = false;
    bool fixedJoysticks = false;
    bool musicMuted = false;
    bool soundMuted = false;
    bool vibrateOnHitDisabled = false;
    bool vibrateOnSecretsDisabled = false;
    bool hideBlood = false;

    void reset();
};

struct TutorialsData {
    bool vehicleTutorialCompleted = false;
    bool basicTutorialCompleted = false;
    bool vehicleExitTutorialCompleted = false;
    bool vehicleBoostTutorialCompleted = false;
    bool vehicleBoost2TutorialCompleted = false;
    bool joystickAimTutorialCompleted = false;
    bool grenadeTutorialCompleted = false;
    bool spawnTutorialCompleted = false;
    bool sniperTutorialCompleted = false;
    bool sniperTutorial2Completed = false;
    bool nukeTutorialCompleted = false;
    bool upgradeTutorialCompleted = false;
    bool freezeTutorialCompleted = false;
    int32_t loadingHintID = 0;
    int32_t loadingScreenID = 0;

    void reset();
};

using LevelProgressList = std::vector<std::shared_ptr<LevelProgress>>;

// Members start at the zero values a freshly constructed record has; a new
// player's record gets its defaults from GameManager::Load.
struct PlayerData {
    // One list per mode, chosen by getLevelsProgress. Entries may be null, so check before use.
    LevelProgressList levels_RIFLE;
    LevelProgressList levels_TANK;
    LevelProgressList levels_SNIPER;
    LevelProgressList levels_CAMPAIGN;
    // A new record starts with vehicle 1 unlocked and a matching addUpgradesObject(1) call.
    std::vector<int32_t> unlockedVehicles;
    std::vector<VehicleUpgrades> vehicleUpgrades;
    CharacterUpgrades characterUpgrades_RIFLE;
    CharacterUpgrades characterUpgrades_TANK;
    CharacterUpgrades characterUpgrades_SNIPER;
    CharacterItems characterItems;
    int32_t areasUnlocked = 0;
    int32_t lastAreaPlayed = 0;
    // Day of the year, set together with the cleared daily bests in GameManager::resetDailyBest.
    int32_t dailyBestResetDay = 0;
    // Separate from awardDate: resetAwardDate sets this one, and parseAwards does not look at it.
    int32_t dailyAwardDate = 0;
    int32_t numAwardsALL = 0;
    int32_t numAwardsMONTH = 0;
    int32_t numAwardsWEEK = 0;
    int32_t numAwardsDAY = 0;
    int32_t adCount = 0;
    int32_t adDay = 0;
    int32_t adYear = 0;
    // Day of the year the record was created. On load, any other day sets notificationShowed and
    // saves.
    int32_t startDay = 0;
    bool notificationShowed = false;
    // Totals already paid for, in the order gold, silver, bronze, wood. parseAwards pays only the
    // difference: stored 1,0,0,0 and a reply of 2,0,1,0 give 12 + 4 = 16 coins.
    std::vector<int32_t> awards;
    // Day of the year of the last accepted award reply; while it equals today, parseAwards pays
    // nothing. A new record starts with today's date.
    int32_t awardDate = 0;
    bool firstPowerUsed = false;
    ArcadeData arcadeData;
    ProfileData profileData;
    SettingsData settingsData;
    ::TutorialsData TutorialsData;
    bool qualitySettingsFinal = false;
    GameManager::QualitySettings qualitySettings = GameManager::QualitySettings::UNSET;
    // A loaded record with 0 here turns auto aim off; new records take GameManager::VERSION.
    int32_t VERSION = 0;

    // The progress list of the current game mode and arcade mode.
    LevelProgressList& getLevelsProgress();
    // Searches the current mode's list only and returns null when nothing matches. The result is
    // the stored entry itself, so changes to it change the record.
    std::shared_ptr<LevelProgress> getLevelProgress(const std::string& ID);
    bool hasLevelProgress(const std::string& ID);
};
