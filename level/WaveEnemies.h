// One wave: its enemy groups in spawn order, its title, and in campaign wave
// levels the spawn points it uses. getEnemy hands out the groups' units one
// at a time, each group whole before the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class SpawnPoint;
class WaveEnemy;

class WaveEnemies : public vk::Component {
public:
    std::vector<vk::Ref<WaveEnemy>> enemyCollection;
    std::string title;
    bool isBoss = false;
    std::vector<int32_t> spawnPointIDs;
    bool distributeSpawns = false;  // a batch at every spawn point at once
    bool divideSpawns = false;      // each group split evenly over the spawn points
    std::vector<vk::Ref<SpawnPoint>> spawnPoints;
    int32_t numUnitsPerSpawn = 1;
    int32_t enemyCounter = 0;
    int32_t quantityCounter = 0;
    bool newEnemyType = false;
    vk::Ref<WaveEnemy> currentWaveEnemy;
    int32_t spawnPointCounter = 0;
    int32_t divideSpawnsCounter = 0;
    int32_t divideSpawnsCounterTarget = 0;
    vk::Ref<SpawnPoint> currentSpawnPoint;  // not used
    vk::Ref<LevelManager> manager;

    void init(int32_t difficulty, LevelManager::ArcadeTypes arcadeType);
    // The group of the next unit; null when the wave holds no group.
    WaveEnemy* getEnemy();
    SpawnPoint* getSpawnPoint() const;
    int32_t getQuantity() const;
    std::string getTitle() const;
};
