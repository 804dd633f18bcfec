// "Test/TWO_PLANETS": our own test scene, reached from no menu: two planets
// of the standard radius with a narrow gap between them, for watching a body
// walk or fall from one to the other and be handed over.
#pragma once

#include "content/scenes/level_scene.h"

inline constexpr const char* kTwoPlanetsScene = "Test/TWO_PLANETS";
// Centre to centre: a gap of 1 between the surfaces, wider than a soldier's
// ball (none wedges in it) and close enough that a soldier near the neck
// reaches into the neighbour's hand-over trigger: he is handed over there and
// falls across. Having landed, he walks clear of the neck before he can be
// handed back, as he is still inside the first planet's trigger.
inline constexpr float kTwoPlanetsDistance = 16.0f;

const LevelLayout& twoPlanetsLayout();
void registerTwoPlanetsScene();
