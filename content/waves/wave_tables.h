// The wave tables of arcade play and of the arcade wave levels, as templates
// reached by path: the three arcade collections (kArcadeRifleWaves …) that
// every level scene hangs under its wave manager, and one table per wave
// level ("prefabs/Waves/RIFLE/R1" …, the path the level catalogue names).
// All of their tuning is the one table in wave_tables.cpp.
#pragma once

#include <span>

#include "level/WaveManager.h"

inline constexpr const char* kArcadeRifleWaves = "prefabs/Waves/ARCADE/RIFLE";
inline constexpr const char* kArcadeTankWaves = "prefabs/Waves/ARCADE/TANK";
inline constexpr const char* kArcadeSniperWaves = "prefabs/Waves/ARCADE/SNIPER";

// The kinds of unit a wave is made of; each names a template, a weapon and a
// dress (wave_templates.cpp).
enum class WaveUnit {
    KNIFE,     // soldier with a knife
    PISTOL,    // soldier with a pistol
    RIFLEMAN,  // special forces with an assault rifle
    GAS,       // gas-masked runner with a knife
    COMMANDO,  // commando with an assault rifle
    ROCKET,    // special forces with a rocket launcher
    SNIPER,    // special forces with a sniper rifle
    JEEP,
    APC,
    TANK,
    TANK_LONG,
    TANK_DOUBLE,
};

// One row: a group of a wave. A row with a title starts a new wave of its
// table; the rows after it without one are that wave's further groups.
struct WaveRow {
    const char* table;  // path under "prefabs/Waves/"
    const char* title;  // null: another group of the wave above
    bool boss;
    WaveUnit unit;
    int quantity;
    float spawnRate;  // seconds between units of the group
    float hp;
    float speed;       // speed multiplier
    float attackRate;  // attack-rate multiplier
    float damage;      // attack-damage multiplier
    float scaling;     // size; bigger units are slower
    bool armor;
};

std::span<const WaveRow> waveRows();
void registerWaveTemplates();
