// The arcade tutorials, one scene per mode ("scenes/ARCADE/TUTORIAL_RIFLE",
// "scenes/ARCADE/TUTORIAL_TANK", "scenes/ARCADE/TUTORIAL_SNIPER"), where
// start-up sends a player whose basic tutorial is not done. Each is an arcade
// level of the mode on one planet: a clear cap round the start for the first
// steps, the targets of the fire step standing ahead under the game area's
// first tutorial holder, and the enemies of the ability step under the second
// (shown only from that step on). Enemies in a tutorial ignore the player;
// nothing spawns while the tutorial runs. The spawn points on the far half
// serve the arcade run the level turns into when it is no tutorial.
#pragma once

#include <span>

#include "content/scenes/level_scene.h"

inline constexpr const char* kTutorialRifleScene = "scenes/ARCADE/TUTORIAL_RIFLE";
inline constexpr const char* kTutorialTankScene = "scenes/ARCADE/TUTORIAL_TANK";
inline constexpr const char* kTutorialSniperScene = "scenes/ARCADE/TUTORIAL_SNIPER";

// The ability step fires the rifle's nuke from the start with the aim turned
// this far (degrees about the soldier's up from straight ahead), and points
// the tank this way: the second holder's enemies stand on that line.
inline constexpr float kTutorialAbilityAim = 90.0f;

struct TutorialScene {
    const char* name;
    LevelManager::ArcadeTypes arcadeType;
    // The mode's letter with the tutorial's number 0, as the campaign numbers
    // its tutorial mission: no catalogue entry, so no progress entry is made
    // for it, and a stand-alone entry of an arcade-levels id is a wave level
    // (arcade rules) whose next level is the mode's first.
    const char* levelID;
    const LevelLayout& (*layout)();
};

std::span<const TutorialScene> tutorialScenes();
const LevelLayout& tutorialRifleLayout();
const LevelLayout& tutorialTankLayout();
const LevelLayout& tutorialSniperLayout();

void registerTutorialScenes();
