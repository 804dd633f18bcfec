// Until the level controller's and the touch sticks' sources are in the same
// build, the HUD tests link against these weak stand-ins of the operations
// the HUD calls on them. A real definition, when linked, replaces each one;
// the HUD tests never run them (they build no controller and no stick).
// Include from exactly one source file per test program.
#pragma once

#include "characters/Joystick.h"
#include "level/LevelManager.h"

[[gnu::weak]] void Joystick::reset() {}
[[gnu::weak]] void Joystick::animateToPoint(float, float, float, bool, bool, bool) {}
[[gnu::weak]] void Joystick::endAnimation() {}
[[gnu::weak]] bool LevelManager::isArcadeRules() const { return isArcade || levelType == LevelTypes::WAVES; }
[[gnu::weak]] void LevelManager::endTutorial() {}
[[gnu::weak]] void LevelManager::pauseGame(bool) {}
[[gnu::weak]] void LevelManager::pauseMovement(bool) {}
