// "Test/TWO_PLANETS": our own test scene, reached from no menu: two planets
// of the standard radius with a narrow gap between them, for watching a body
// walk or fall from one to the other and be handed over.
#pragma once

#include "content/scenes/level_scene.h"

inline constexpr const char* kTwoPlanetsScene = "Test/TWO_PLANETS";
// Centre to centre: a 1.6 gap between the surfaces, narrower than two of a
// body's balls, and each planet's hand-over trigger ends short of the other
// planet's surface.
inline constexpr float kTwoPlanetsDistance = 16.6f;

const LevelLayout& twoPlanetsLayout();
void registerTwoPlanetsScene();
