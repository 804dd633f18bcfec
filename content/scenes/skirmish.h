// "Scenes/TEST/Skirmish": our own development and test level, reached from no
// menu. One planet of the standard radius played under campaign rules
// (`--game-mode CAMPAIGN --scene Scenes/TEST/Skirmish`): the player on top,
// four enemy soldiers (knife, pistol, assault rifle, rocket launcher) on
// their patrols along the way straight ahead, obstacles of every kind, and
// two alarms: a zone off the way that calls the nearer enemies when the
// player blunders in, and a button only enemies press (the pistol runs to it
// when he is alerted).
#pragma once

#include "content/scenes/level_scene.h"

inline constexpr const char* kSkirmishScene = "Scenes/TEST/Skirmish";
inline constexpr const char* kSkirmishLevelID = "SKIRMISH_1";

// An alarm standing on the main planet: a trigger zone of `radius` with its
// AlarmTrigger calling every enemy within `range`; an enemies-only button
// also carries the marker that leads them to it.
struct AlarmPlacement {
    const char* name;
    float polar;
    float azimuth;
    float radius;
    float range;
    bool enemiesOnly;
};

const LevelLayout& skirmishLayout();
const std::vector<AlarmPlacement>& skirmishAlarms();
void registerSkirmishScene();
