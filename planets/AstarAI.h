// The path follower of a character: asks the navigation service (through
// the seeker on the same object) for paths to a target transform or point,
// re-paths every repathRate seconds and hands the next path point to its
// character, which steers there; at a waypoint it moves the patrol on.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/nav/nav_path.h"

namespace vk {
class Seeker;
class Transform;
}  // namespace vk

class GravityObject;
class LevelManager;
class PlayerCharacter;

class AstarAI : public vk::Component {
public:
    vk::Ref<vk::Transform> targetPosition;
    vk::Vec3 targetPositionVector{0.0f};
    float vectorTargetTimer = 0.0f;
    vk::Ref<GravityObject> gravityObject;
    vk::Ref<PlayerCharacter> playerCharacter;
    bool isFollowingVector = false;
    vk::Ref<LevelManager> manager;
    vk::Ref<vk::Seeker> seeker;
    bool isSetup = false;
    vk::NavPathPtr path;
    bool isFollowingWaypoints = false;
    float speed = 1.0f;
    // How close a path point counts as reached.
    float nextWaypointDistance = 0.5f;
    int32_t currentWaypoint = 0;
    float repathRate = 0.5f;
    float lastRepath = -1e9f;
    bool reachedEndOfPath = false;
    bool isDisabled = false;
    vk::Vec3 lastVelocity{0.0f};
    bool velocitySet = false;

    void Setup();
    void beginPath(vk::Transform* targetPosition, bool isFollowingWaypoints);
    void beginPathVector(const vk::Vec3& targetPosition);
    void followNextWaypoint();

    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    void onPathComplete(const vk::NavPathPtr& p);
    void requestPath(const vk::Vec3& start, const vk::Vec3& end);
    vk::Vec3 bodyPosition() const;
};
