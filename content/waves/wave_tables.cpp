// Every wave of the game in one table. Change a wave here and only here.
//
// What it is tuned for (rifle arcade, a soldier of 100 hit points and no
// upgrades, whose rifle kills a plain soldier with one shot, three shots a
// second):
// - A novice survives waves 1 to 3. They hold knife men and a few pistols
//   only, one unit every 2 to 3 s from at least 10 units away and slower
//   than the player (speed 0.7 of 0.65 against his 0.525), so someone who
//   stands and fires towards whoever comes meets them one at a time and
//   never faces more than about three at once.
// - A skilled player reaches wave 15 or more. Guns come in at wave 2,
//   riflemen at 5 and the first boss at 4; each pass over the eight rifle
//   waves doubles hit points (then triples …) and adds a third to numbers and
//   speed, so wave 9 starts again gently but tougher, and waves 13 to 16 of
//   the second pass (riflemen and gas runners nearly as fast as the player,
//   two hit points each) are where a run that does not keep moving and use
//   the nuke ends.
// Measured (tests/game/waves_scenarios_test.cpp, WaveTuning): a pad player
// who stands still and turns the aim stick late and 15 degrees off towards
// the nearest enemy is alive in wave 6 after 125 s.
// The tank and sniper tables follow the same curve; their vehicles stay
// empty models until the vehicles are built (a wave counts them as done).
// The wave levels are short tables of their own, played once to the end.
#include "content/waves/wave_tables.h"

#include <array>

namespace {

using U = WaveUnit;

// table, title, boss, unit, quantity, spawn rate, hp, speed, attack rate, damage, scaling, armour
constexpr std::array kRows{
    // Rifle arcade.
    WaveRow{"ARCADE/RIFLE", "Knife party", false, U::KNIFE, 4, 2.5f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "Sidearms", false, U::KNIFE, 3, 2.5f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", nullptr, false, U::PISTOL, 2, 3.0f, 1.0f, 0.7f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "Gas masks", false, U::GAS, 3, 2.5f, 2.0f, 0.75f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", nullptr, false, U::PISTOL, 3, 2.5f, 1.0f, 0.7f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "The commando", true, U::COMMANDO, 1, 1.0f, 8.0f, 0.8f, 0.8f, 1.0f, 1.4f, false},
    WaveRow{"ARCADE/RIFLE", nullptr, true, U::KNIFE, 4, 2.0f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "Rifle squad", false, U::KNIFE, 4, 2.0f, 1.0f, 0.75f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", nullptr, false, U::RIFLEMAN, 3, 3.0f, 1.0f, 0.7f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "Body armour", false, U::PISTOL, 5, 2.0f, 1.0f, 0.7f, 0.7f, 1.0f, 1.0f, true},
    WaveRow{"ARCADE/RIFLE", nullptr, false, U::GAS, 3, 2.0f, 2.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "Crossfire", false, U::RIFLEMAN, 4, 2.0f, 1.0f, 0.7f, 0.7f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", nullptr, false, U::PISTOL, 4, 1.5f, 1.0f, 0.75f, 0.7f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", nullptr, false, U::KNIFE, 4, 1.5f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/RIFLE", "Twin commandos", true, U::COMMANDO, 2, 4.0f, 8.0f, 0.8f, 0.8f, 1.0f, 1.4f, true},
    WaveRow{"ARCADE/RIFLE", nullptr, true, U::GAS, 6, 1.5f, 2.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},

    // Tank arcade.
    WaveRow{"ARCADE/TANK", "Jeeps", false, U::JEEP, 3, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", nullptr, false, U::PISTOL, 4, 2.0f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", "Rockets", false, U::ROCKET, 3, 3.0f, 1.0f, 0.8f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", nullptr, false, U::APC, 2, 4.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", "Armour", false, U::TANK, 3, 4.0f, 3.0f, 1.0f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", nullptr, false, U::RIFLEMAN, 4, 2.0f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", "The heavy", true, U::TANK_DOUBLE, 1, 1.0f, 12.0f, 0.9f, 0.8f, 1.0f, 1.5f, false},
    WaveRow{"ARCADE/TANK", nullptr, true, U::JEEP, 4, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", "Long guns", false, U::TANK_LONG, 3, 4.0f, 4.0f, 0.9f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", nullptr, false, U::ROCKET, 4, 2.0f, 1.0f, 0.8f, 0.7f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/TANK", "Steel wall", true, U::TANK_LONG, 2, 5.0f, 10.0f, 0.9f, 0.8f, 1.0f, 1.4f, false},
    WaveRow{"ARCADE/TANK", nullptr, true, U::APC, 4, 3.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},

    // Sniper arcade: the enemies hold their places, so the numbers are larger.
    WaveRow{"ARCADE/SNIPER", "Outpost", false, U::RIFLEMAN, 5, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/SNIPER", "Runners", false, U::GAS, 4, 1.5f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/SNIPER", nullptr, false, U::RIFLEMAN, 4, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/SNIPER", "Counter-snipers", false, U::SNIPER, 2, 2.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, false},
    WaveRow{"ARCADE/SNIPER", nullptr, false, U::RIFLEMAN, 5, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, true},
    WaveRow{"ARCADE/SNIPER", "The marksman", true, U::SNIPER, 1, 1.0f, 5.0f, 1.0f, 0.6f, 1.0f, 1.3f, true},
    WaveRow{"ARCADE/SNIPER", nullptr, true, U::RIFLEMAN, 6, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, false},

    // Rifle wave levels.
    WaveRow{"RIFLE/R1", "Scouts", false, U::KNIFE, 3, 2.5f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R1", "Patrol", false, U::KNIFE, 3, 2.0f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R1", nullptr, false, U::PISTOL, 2, 3.0f, 1.0f, 0.7f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R1", "Gas masks", false, U::GAS, 4, 2.0f, 2.0f, 0.75f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R2", "Pistols", false, U::PISTOL, 4, 2.5f, 1.0f, 0.7f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R2", "Riflemen", false, U::RIFLEMAN, 3, 3.0f, 1.0f, 0.7f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R2", nullptr, false, U::KNIFE, 4, 1.5f, 1.0f, 0.75f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R2", "Armour", false, U::PISTOL, 4, 2.0f, 1.0f, 0.7f, 0.7f, 1.0f, 1.0f, true},
    WaveRow{"RIFLE/R2", nullptr, false, U::GAS, 4, 2.0f, 2.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R3", "Vanguard", false, U::GAS, 5, 1.5f, 2.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R3", "Crossfire", false, U::RIFLEMAN, 4, 2.0f, 1.0f, 0.7f, 0.7f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R3", nullptr, false, U::PISTOL, 4, 1.5f, 1.0f, 0.75f, 0.7f, 1.0f, 1.0f, true},
    WaveRow{"RIFLE/R3", "Escort", false, U::KNIFE, 6, 1.2f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"RIFLE/R3", "The commando", true, U::COMMANDO, 1, 1.0f, 10.0f, 0.8f, 0.8f, 1.0f, 1.4f, true},
    WaveRow{"RIFLE/R3", nullptr, true, U::RIFLEMAN, 4, 2.5f, 1.0f, 0.7f, 0.7f, 1.0f, 1.0f, false},

    // Tank wave levels.
    WaveRow{"TANK/T1", "Light column", false, U::JEEP, 3, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T1", "Foot soldiers", false, U::PISTOL, 5, 1.5f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T1", "Carriers", false, U::APC, 3, 3.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T2", "Rockets", false, U::ROCKET, 4, 2.5f, 1.0f, 0.8f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T2", "Armour", false, U::TANK, 3, 4.0f, 3.0f, 1.0f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T2", nullptr, false, U::JEEP, 2, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T2", "Long guns", false, U::TANK_LONG, 2, 4.0f, 4.0f, 0.9f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T3", "Mixed column", false, U::APC, 3, 3.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T3", nullptr, false, U::ROCKET, 4, 2.0f, 1.0f, 0.8f, 0.7f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T3", "Armour", false, U::TANK, 4, 3.5f, 3.0f, 1.0f, 0.8f, 1.0f, 1.0f, false},
    WaveRow{"TANK/T3", "The heavy", true, U::TANK_DOUBLE, 1, 1.0f, 14.0f, 0.9f, 0.8f, 1.0f, 1.5f, false},
    WaveRow{"TANK/T3", nullptr, true, U::TANK, 2, 4.0f, 3.0f, 1.0f, 0.8f, 1.0f, 1.0f, false},

    // Sniper wave levels.
    WaveRow{"SNIPER/S1", "Outpost", false, U::RIFLEMAN, 5, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, false},
    WaveRow{"SNIPER/S1", "Runners", false, U::GAS, 5, 1.5f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"SNIPER/S1", "Armour", false, U::RIFLEMAN, 5, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, true},
    WaveRow{"SNIPER/S2", "Counter-snipers", false, U::SNIPER, 3, 2.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, false},
    WaveRow{"SNIPER/S2", nullptr, false, U::RIFLEMAN, 4, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, false},
    WaveRow{"SNIPER/S2", "Runners", false, U::GAS, 6, 1.2f, 1.0f, 0.85f, 1.0f, 1.0f, 1.0f, false},
    WaveRow{"SNIPER/S2", "The marksman", true, U::SNIPER, 1, 1.0f, 5.0f, 1.0f, 0.6f, 1.0f, 1.3f, true},
    WaveRow{"SNIPER/S2", nullptr, true, U::RIFLEMAN, 5, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, false},
};

}  // namespace

std::span<const WaveRow> waveRows() { return kRows; }
