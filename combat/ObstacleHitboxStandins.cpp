// Obstacles break with the combat work; until then set-up has nothing to do.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/ObstacleHitbox.h"

void ObstacleHitbox::setup() {}
void ObstacleHitbox::destroyObstacle() { isDestroyed = true; }
STANDIN void ObstacleHitbox::damageObstacle(float, bool) {}
STANDIN void ObstacleHitbox::beginAutoAimCD() { autoAimTargetCD = true; }
