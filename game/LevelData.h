// One entry of the level catalogue: the level's id, kind, music, vehicle,
// timer target and the links to the next level.
#pragma once

#include <string>

#include "audio/AudioManager.h"
#include "level/LevelManager.h"
#include "level/WaveManager.h"

struct LevelData {
    std::string levelID;
    LevelManager::LevelTypes levelType = LevelManager::LevelTypes::WAVES;
    float objective_timerTarget = 99999.0f;
    int nextLevelIndex = -1;
    int nextLevelArea = -1;
    float timeLimit = -1.0f;
    AudioManager::MusicTracks musicID = AudioManager::MusicTracks::TRACK1;
    WaveManager::vehicleTypes vehicleType = WaveManager::vehicleTypes::UNSET;
    bool hasNextLevel = false;
    std::string levelMessage;
    std::string sceneID;
    std::string waveID;
    LevelManager::ArcadeTypes arcadeType = LevelManager::ArcadeTypes::TANK;

    // A catalogue level: wave play, its waves named after the level.
    LevelData(std::string levelID, std::string sceneID, float objective_timerTarget,
              LevelManager::ArcadeTypes arcadeType, AudioManager::MusicTracks musicID,
              WaveManager::vehicleTypes vehicleType, bool hasNextLevel);
    // A level the catalogue lacks: no scene or wave names of its own.
    LevelData(std::string levelID, float objective_timerTarget, std::string levelMessage,
              AudioManager::MusicTracks musicID, bool hasNextLevel, LevelManager::LevelTypes levelType,
              float timeLimit);
};
