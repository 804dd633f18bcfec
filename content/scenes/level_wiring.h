// The behaviour half of a level scene: the components whose code lives with
// the level controller, the planets, the player's input and the HUD. The
// scene and template builders build the world (meshes, colliders, holders,
// markers) and hand each piece here to be given its behaviour.
#pragma once

#include <vector>

namespace vk {
class Camera;
class GameObject;
class Scene;
class Transform;
}  // namespace vk

class LevelManager;
struct PlanetPull;
struct LevelPreset;

// What a level scene hands its controller: the objects its preset fields name.
struct LevelSceneParts {
    vk::GameObject* controller = nullptr;
    vk::GameObject* garbageObjects = nullptr;
    vk::Camera* camera = nullptr;
    vk::GameObject* ui = nullptr;             // root of the HUD canvas
    vk::Transform* defaultPlanet = nullptr;
    vk::GameObject* player = nullptr;
    std::vector<vk::GameObject*> tutorialExtraObjects;
};

// A planet object and its hand-over trigger child: the pull and the hand-over.
void wirePlanet(vk::GameObject& planet, vk::GameObject& hitbox, const PlanetPull& pull);
// The object named "Player": its input.
void wirePlayerInput(vk::GameObject& player);
// The level's HUD canvas (with the touch sticks' input); its root object.
vk::GameObject* buildLevelHudCanvas(vk::Scene& scene);
// The level controller with its preset fields, its HUD and its wave manager.
void wireController(const LevelSceneParts& parts, const LevelPreset& preset);
// The wave manager under the controller, holding the arcade wave tables.
void wireWaves(LevelManager& lm);
