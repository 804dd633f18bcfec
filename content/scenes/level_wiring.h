// The behaviour half of a level scene: the components whose code lives with
// the level controller, the planets, the player's input and the HUD. The
// scene and template builders build the world (meshes, colliders, holders,
// markers) and hand each piece here to be given its behaviour; until
// installLevelWiring() has run, the hooks add nothing, so a world can be
// built and inspected on its own.
#pragma once

#include <vector>

namespace vk {
class Camera;
class GameObject;
class Scene;
class Transform;
}  // namespace vk

struct PlanetPull;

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

struct LevelWiring {
    // A planet object and its hand-over trigger child.
    void (*planet)(vk::GameObject& planet, vk::GameObject& hitbox, const PlanetPull& pull);
    // The object named "Player": its input.
    void (*playerInput)(vk::GameObject& player);
    // The HUD canvas; null: the scene builds a plain, empty canvas.
    vk::GameObject* (*hud)(vk::Scene& scene);
    // The level controller with its preset fields, and the HUD on its canvas.
    void (*controller)(const LevelSceneParts& parts);
};

// The hooks in force (no-ops until installed).
LevelWiring& levelWiring();
// Installs the hooks that add the controller, the magnets, the hand-over
// triggers, the input and the HUD.
void installLevelWiring();
