// The look-and-camera half of a level scene: the shared colours, the
// camouflage materials and the two trail systems the level controller
// names, and the see-through camera (the camera keeps the line to the
// player clear; the level's obstacles fade while they stand in it).
#pragma once

#include <initializer_list>

namespace vk {
class Camera;
class Transform;
}  // namespace vk

class CameraHideObject;
class LevelManager;

// Puts the pieces under the controller and on the camera. `obstacleHolders`
// are the game area's holders whose children may be looked through.
void wireLevelVisuals(LevelManager& lm, vk::Camera* camera, std::initializer_list<vk::Transform*> obstacleHolders);

// What every see-through obstacle is preset with.
void presetSeeThrough(CameraHideObject& h);
