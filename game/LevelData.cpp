/*
 * Two constructors fill the level record, one for wave levels and one that takes its level type
 * and time limit from the caller. What a constructor leaves out keeps the default in the header,
 * such as -1 for nextLevelIndex.
 */
#include "game/LevelData.h"

#include <utility>

LevelData::LevelData(std::string levelID, std::string sceneID, float objective_timerTarget,
                     LevelManager::ArcadeTypes arcadeType, AudioManager::MusicTracks musicID,
                     WaveManager::vehicleTypes vehicleType, bool hasNextLevel)
    : levelID(std::move(levelID)),
      levelType(LevelManager::LevelTypes::WAVES),
      objective_timerTarget(objective_timerTarget),
      musicID(musicID),
      vehicleType(vehicleType),
      hasNextLevel(hasNextLevel),
      sceneID(std::move(sceneID)),
      arcadeType(arcadeType) {
    // Must read the member: the parameter of the same name has already been moved from.
    waveID = this->levelID;
}

LevelData::LevelData(std::string levelID, float objective_timerTarget, std::string levelMessage,
                     AudioManager::MusicTracks musicID, bool hasNextLevel, LevelManager::LevelTypes levelType,
                     float timeLimit)
    : levelID(std::move(levelID)),
      levelType(levelType),
      objective_timerTarget(objective_timerTarget),
      timeLimit(timeLimit),
      musicID(musicID),
      hasNextLevel(hasNextLevel),
      levelMessage(std::move(levelMessage)) {}
