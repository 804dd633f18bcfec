// Plain stand-in templates for what the level's warm-up creates before the
// vehicles and power effects have their own: the five vehicles
// ("prefabs/Characters/Vehicles/VEHICLE_1" to "_5") and the player's power
// effects ("prefabs/Effects/CharacterEffects/PlayerParticleSystems"). They
// look the part and carry no behaviour.
#pragma once

#include <string>
#include <vector>

// Every path registered here.
std::vector<std::string> placeholderPrefabPaths();

void registerPlaceholderPrefabs();
