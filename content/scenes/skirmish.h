// "Scenes/TEST/Skirmish": our own development and test level, reached from no
// menu. One planet of the standard radius played under campaign rules
// (`--game-mode CAMPAIGN --scene Scenes/TEST/Skirmish`): the player on top,
// four enemy soldiers (knife, pistol, assault rifle, rocket launcher) on
// their patrols along the way straight ahead, and obstacles of every kind.
#pragma once

#include "content/scenes/level_scene.h"

inline constexpr const char* kSkirmishScene = "Scenes/TEST/Skirmish";
inline constexpr const char* kSkirmishLevelID = "SKIRMISH_1";

const LevelLayout& skirmishLayout();
void registerSkirmishScene();
