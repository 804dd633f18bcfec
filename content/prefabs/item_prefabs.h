// The pick-ups as templates reached by path: the item ("prefabs/Items/Item"),
// the loose coin, the supply crate that bursts into a power, and the models
// items show: the five weapon models ("prefabs/Weapons/WEAPON_" 1 to 5),
// ammunition, armour, the other item kinds ("prefabs/Items/" + kind) and one
// model per arcade power ("prefabs/Items/Powers/" + power).
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kItemPrefab = "prefabs/Items/Item";
inline constexpr const char* kCoinPrefab = "prefabs/Items/Coin";
inline constexpr const char* kSupplyCratePrefab = "prefabs/Items/Crate";

// Every path registered here, for the warm-up and the tests.
std::vector<std::string> itemPrefabPaths();

void registerItemPrefabs();
