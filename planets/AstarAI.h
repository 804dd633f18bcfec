// The path follower of a character: asks the level's navigation graph for a
// path to a target and steers along it. For now it carries what the
// character's set-up reaches; it grows with the navigation work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class GravityObject;
class LevelManager;
class PlayerCharacter;

class AstarAI : public vk::Component {
public:
    vk::Ref<vk::Transform> targetPosition;
    vk::Vec3 targetPositionVector{0.0f};
    vk::Ref<GravityObject> gravityObject;
    vk::Ref<PlayerCharacter> playerCharacter;
    bool isFollowingVector = false;
    vk::Ref<LevelManager> manager;
    // How close a path point counts as reached.
    float nextWaypointDistance = 0.0f;
    bool isSetup = false;

    void Setup();
    void beginPath(vk::Transform* targetPosition, bool isFollowingWaypoints);
    void beginPathVector(const vk::Vec3& targetPosition);
    void followNextWaypoint();
};
