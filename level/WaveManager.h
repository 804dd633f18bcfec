// Arcade waves. This header holds the wave enumerations that the catalogue and
// the game state already use.
#pragma once

class WaveManager {
public:
    enum class enemyTypes { HUMAN = 0, VEHICLE = 1 };
    enum class infantryTypes { INFANTRY = 0, RUNNER = 1, COMMANDO = 2 };
    enum class vehicleTypes { UNSET = 0, JEEP = 1, APC = 2, TANK = 3, TANK_LONG = 4, TANK_DOUBLE = 5 };
};
