// The in-level HUD canvas, built in code: the level scenes call
// ui::buildLevelHud from their builders. The loading screen and the pause
// box are object templates; building the HUD registers both (start-up
// registers the loading screen on its own, since the menus use it too).
//
// The canvas holds, back to front: both touch sticks (the left half of the
// screen moves, the right half aims), the hit points (a number under arcade
// rules, hearts under campaign rules), ammunition, score, difficulty, the
// level clock, the feedback line, the crate bar, the three power buttons,
// the small retry / close / high-score buttons, the end-level button, the
// tutorial step box and markers, the darkening overlay and the result
// screens. Everything is wired into the UI_game it returns, whose initGame
// then hides what the level's rules do not use.
#pragma once

#include <functional>

namespace vk {
class GameObject;
class Scene;
}  // namespace vk

class Joystick;
class UI_game;

namespace ui {

// Adds the stick component to a stick's root object and returns it; the
// builder then presets its parts (background, handle, ghost hand, images).
// Without one the stick objects are built and left without a component.
using StickAdder = std::function<Joystick*(vk::GameObject&)>;

UI_game* buildLevelHud(vk::Scene& scene, const StickAdder& addStick = {});

// "prefabs/UI/LoadingScreen": a full-screen canvas with title, hint line,
// background picture, gamepad picture and close button.
vk::GameObject* buildLoadingScreen(vk::Scene& scene);
// "prefabs/UI/PauseBox": a dialog box with a header, a line of text, a
// continue button and a close cross; both buttons close it.
vk::GameObject* buildPauseBox(vk::Scene& scene);

// Registers the two templates above under their paths (buildLevelHud does
// it when the pause box is not registered yet).
void registerHudTemplates();

}  // namespace ui
