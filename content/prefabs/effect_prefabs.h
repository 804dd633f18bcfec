// The level's short-lived effect templates under "prefabs/Effects/": an
// explosion per ExplosionTypes, the two light flashes, three kinds of blood
// and the pick-up sparkles (coin glitter, heal, cool-down and bonus bursts).
// Each is particle bursts in the game's bright flat palette; explosions add
// a flash light and a sound slot, and are left for the level controller to
// play and destroy.
#pragma once

#include <string>
#include <vector>

// Every path registered here.
std::vector<std::string> effectPrefabPaths();

void registerEffectPrefabs();
