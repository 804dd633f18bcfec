// Arcade waves: the wave table of a level and the clock that feeds the
// current wave's enemies in, one unit or one batch at a time. The level
// controller counts the kills and runs the cool-down between waves.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class LevelManager;
class WaveCollection;
class WaveEnemies;

class WaveManager : public vk::Component {
public:
    enum class enemyTypes { HUMAN = 0, VEHICLE = 1 };
    enum class infantryTypes { INFANTRY = 0, RUNNER = 1, COMMANDO = 2 };
    enum class vehicleTypes { UNSET = 0, JEEP = 1, APC = 2, TANK = 3, TANK_LONG = 4, TANK_DOUBLE = 5 };

    float spawnRate = 1.0f;  // not used
    int32_t spawnTarget = 0;  // units in the current wave
    float spawnTimer = 0.0f;
    float spawnTimerTarget = 0.0f;
    int32_t difficulty = 0;  // pass over the wave table, 0 on the first
    int32_t spawnCounter = 0;
    int32_t waveCounter = 0;  // index of the next wave
    // Feeding enemies of the current wave; cleared by the arcade restart.
    bool isActive = false;
    std::vector<vk::Ref<WaveEnemies>> waves;
    vk::Ref<WaveCollection> arcadeRifleWaves;
    vk::Ref<WaveCollection> arcadeTankWaves;
    vk::Ref<WaveCollection> arcadeSniperWaves;
    vk::Ref<WaveEnemies> currentWave;
    vk::Ref<LevelManager> manager;

    void update() override;

    // Arcade levels: the table of the controller's arcade type.
    void setup();
    // Campaign wave levels: the scene's own table.
    void setupLevel(WaveCollection& waves);
    void initNextWave();
    void spawnNextEnemy();
};
