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
// tutorial step box and markers, the darkening overlay, the result
// screens and the upgrades panel. Everything is wired into the UI_game it returns, whose initGame
// then hides what the level's rules do not use.
#pragma once

#include <functional>
#include <string>

namespace vk {
class GameObject;
class Scene;
}  // namespace vk

class DefeatScreen;
class Joystick;
class UI_game;
class UpgradesPanel;
class VictoryScreen;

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

// The result screens on the HUD canvas `hud`: the victory screen, a defeat
// screen (the arcade one leaves the lower half to the upgrades panel) and
// the upgrades panel with the dim behind it. Each starts hidden.
VictoryScreen& buildVictoryScreen(vk::Scene& scene, vk::GameObject& hud);
DefeatScreen& buildDefeatScreen(vk::Scene& scene, vk::GameObject& hud, const std::string& name, bool arcade);
UpgradesPanel& buildUpgradesPanel(vk::Scene& scene, vk::GameObject& hud);

// "prefabs/UI/DialogBox" (a notice with OK), "prefabs/UI/AwardBox" (the
// daily award) and "prefabs/UI/ConfirmBox" (yes / no).
vk::GameObject* buildDialogBox(vk::Scene& scene);
vk::GameObject* buildAwardBox(vk::Scene& scene);
vk::GameObject* buildConfirmBox(vk::Scene& scene);

// Registers the templates above under their paths (buildLevelHud does it
// when the pause box is not registered yet).
void registerHudTemplates();

}  // namespace ui
