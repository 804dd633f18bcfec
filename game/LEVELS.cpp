/*
 * Builds the level lists once at static initialisation and answers lookups against whichever list
 * the mode fields of GameManager select at the moment of the call. Both id lookups go through
 * getLevelsData, so an id known in one mode is unknown in another. The path helpers only build
 * strings and load nothing.
 */
#include "game/LEVELS.h"

#include "game/GameManager.h"
#include "game/LevelData.h"
#include "platform/log.h"

namespace {

using A = LevelManager::ArcadeTypes;
using M = AudioManager::MusicTracks;
using V = WaveManager::vehicleTypes;

std::shared_ptr<LevelData> level(const char* id, const char* scene, float timerTarget, A arcade, M music,
                                 V vehicle, bool hasNext) {
    return std::make_shared<LevelData>(id, scene, timerTarget, arcade, music, vehicle, hasNext);
}

}  // namespace

const LEVELS::LevelList LEVELS::LEVELS_RIFLE = {
    level("R1", "R_1", 105.0f, A::RIFLE, M::STEALTH, V::UNSET, true),
    level("R2", "R_2", 140.0f, A::RIFLE, M::STEALTH_2, V::UNSET, true),
    level("R3", "R_3", 180.0f, A::RIFLE, M::TRACK1, V::UNSET, true),
};

const LEVELS::LevelList LEVELS::LEVELS_TANK = {
    level("T1", "T_1", 120.0f, A::TANK, M::STEALTH, V::TANK, true),
    level("T2", "T_2", 180.0f, A::TANK, M::STEALTH_2, V::APC, true),
    level("T3", "T_3", 220.0f, A::TANK, M::TRACK1, V::TANK, true),
};

const LEVELS::LevelList LEVELS::LEVELS_SNIPER = {
    level("S1", "S_1", 120.0f, A::SNIPER, M::STEALTH, V::UNSET, true),
    level("S2", "S_2", 120.0f, A::SNIPER, M::STEALTH_2, V::UNSET, true),
};

const LEVELS::LevelList LEVELS::LEVELS_CAMPAIGN = {};

const LEVELS::LevelList& LEVELS::getLevelsData() {
    if (GameManager::gameMode != GameManager::GameModes::ARCADE_LEVELS) return LEVELS_CAMPAIGN;
    // Sniper has no case of its own. A new arcade mode gets the sniper list until a case is added
    // here, in getLevelPath and in PlayerData::getLevelsProgress, and the three must agree.
    switch (GameManager::arcadeLevelMode) {
        case GameManager::ArcadeLevelsMode::RIFLE: return LEVELS_RIFLE;
        case GameManager::ArcadeLevelsMode::TANK: return LEVELS_TANK;
        default: return LEVELS_SNIPER;
    }
}

bool LEVELS::hasLevel(const std::string& levelID) {
    for (const auto& entry : getLevelsData())
        if (entry->levelID == levelID) return true;
    return false;
}

std::shared_ptr<LevelData> LEVELS::getLevelData(const std::string& levelID) {
    const auto& levels = getLevelsData();
    for (const auto& entry : levels)
        if (entry->levelID == levelID) return entry;
    // An unknown id still yields a playable entry: "T2" asked for in rifle mode logs this and
    // returns R1.
    vk::log::error("ERROR GETTING LEVEL DATA");
    // The campaign list is empty, so there is no first entry to fall back to;
    // callers ask hasLevel first, and anyone who does not gets null.
    if (levels.empty()) return nullptr;
    return levels.front();
}

std::string LEVELS::getLevelPath() {
    // The prefix already ends in the scene's letter, so only the number may follow: "RIFLE/R_"
    // plus "1". Adding the sceneID "R_1" would double the letter.
    if (GameManager::gameMode != GameManager::GameModes::ARCADE_LEVELS) return "MISSIONS/L_";
    switch (GameManager::arcadeLevelMode) {
        case GameManager::ArcadeLevelsMode::RIFLE: return "RIFLE/R_";
        case GameManager::ArcadeLevelsMode::TANK: return "TANK/T_";
        default: return "SNIPER/S_";
    }
}

std::string LEVELS::getWaveCollectionPath(const LevelData& level) {
    // The folder comes from the level itself, not from the current mode.
    return "prefabs/Waves/" + std::string(enumName(level.arcadeType)) + "/" + level.waveID;
}
