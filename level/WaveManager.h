// Arcade waves: the wave table of a level and the clock that feeds its
// enemies in. For now it holds the enumerations the catalogue and the game
// state use and what the level controller reaches; it grows with the waves
// work.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class LevelManager;
class WaveCollection;

class WaveManager : public vk::Component {
public:
    enum class enemyTypes { HUMAN = 0, VEHICLE = 1 };
    enum class infantryTypes { INFANTRY = 0, RUNNER = 1, COMMANDO = 2 };
    enum class vehicleTypes { UNSET = 0, JEEP = 1, APC = 2, TANK = 3, TANK_LONG = 4, TANK_DOUBLE = 5 };

    vk::Ref<LevelManager> manager;
    // Feeding enemies of the current wave; cleared by the arcade restart.
    bool isActive = false;
    int32_t waveCounter = 0;
    // Pass over the wave table (0 on the first); coin drops grow with it.
    int32_t difficulty = 0;

    // Arcade levels: the table of the controller's arcade type.
    void setup();
    // Campaign wave levels: the scene's own table.
    void setupLevel(WaveCollection& waves);
    void initNextWave();
    void spawnNextEnemy();
};
