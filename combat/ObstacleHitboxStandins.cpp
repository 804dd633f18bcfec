// Stand-in for breaking an obstacle until the combat work lands: it counts
// as destroyed so it is not broken twice.
#include "combat/ObstacleHitbox.h"

#include "platform/log.h"

void ObstacleHitbox::destroyObstacle() {
    vk::log::debug("destroyObstacle stand-in");
    isDestroyed = true;
}
