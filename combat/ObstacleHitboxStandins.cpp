// Obstacles break with the combat work; until then set-up has nothing to do.
#include "combat/ObstacleHitbox.h"

#include "platform/log.h"

void ObstacleHitbox::setup() {}
void ObstacleHitbox::destroyObstacle() { isDestroyed = true; }

// Weak, so that the obstacle's own delayed destruction replaces it when it
// is linked in.
__attribute__((weak)) void ObstacleHitbox::delayedDestroy(float time) {
    vk::log::debug("delayedDestroy stand-in: {} s", time);
}
