// "Scenes/ARCADE/ARCADE_RIFLE": the rifle arcade, one planet of our standard
// radius with a hamlet, woods, rocks, crates and barrels, two crate areas
// and a ring of enemy spawn points.
#pragma once

#include "content/scenes/level_scene.h"

inline constexpr const char* kArcadeRifleScene = "Scenes/ARCADE/ARCADE_RIFLE";

const LevelLayout& arcadeRifleLayout();
void registerArcadeRifleScene();
