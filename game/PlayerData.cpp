/*
 * Gives the nested records their new-player values and finds level progress for the current mode.
 */
#include "game/PlayerData.h"

#include <string>

#include "game/GAMERULES.h"
#include "platform/guid.h"
#include "platform/random.h"

void ArcadeData::reset() {
    highscoreTank = 0;
    highscoreSniper = 0;
    highscoreRifle = 0;
    resetDaily();
}

void ArcadeData::resetDaily() {
    // Below the 0 that high scores restart from, so even a result of 0 is greater than a reset
    // daily best.
    dailyBestTank = -1;
    dailyBestSniper = -1;
    dailyBestRifle = -1;
}

void ProfileData::reset() {
    publicResults = true;
    playerName = "Player_" + std::to_string(vk::Random::range(1, 1000));
    playerGUID = vk::newGuid();
    playerCharacterID = 1;
    // A new player starts with exactly what getUpgradeCost(0) returns.
    numCoins = GAMERULES::getUpgradeCost(0);
    xp = 0;
}

// Replaces the whole object, so each flag not named here goes back to false.
void SettingsData::reset() { *this = SettingsData{.showNotifications = true, .vibrate = true}; }

void TutorialsData::reset() { *this = TutorialsData{}; }

LevelProgressList& PlayerData::getLevelsProgress() {
    if (GameManager::gameMode != GameManager::GameModes::ARCADE_LEVELS) return levels_CAMPAIGN;
    switch (GameManager::arcadeLevelMode) {
        case GameManager::ArcadeLevelsMode::RIFLE: return levels_RIFLE;
        case GameManager::ArcadeLevelsMode::TANK: return levels_TANK;
        default: return levels_SNIPER;
    }
}

std::shared_ptr<LevelProgress> PlayerData::getLevelProgress(const std::string& ID) {
    // Null entries in the list are skipped, and the first match wins.
    for (const auto& p : getLevelsProgress())
        if (p && p->levelID == ID) return p;
    return nullptr;
}

bool PlayerData::hasLevelProgress(const std::string& ID) { return getLevelProgress(ID) != nullptr; }
