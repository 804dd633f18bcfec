// Paths are found with the navigation work; until then an agent only
// remembers where it was asked to go.
#include "planets/AstarAI.h"

#include "platform/core/transform.h"

void AstarAI::Setup() { isSetup = true; }
void AstarAI::beginPath(vk::Transform* target, bool /*isFollowingWaypoints*/) {
    targetPosition = target;
    isFollowingVector = false;
}
void AstarAI::beginPathVector(const vk::Vec3& target) {
    targetPositionVector = target;
    isFollowingVector = true;
}
void AstarAI::followNextWaypoint() {}
