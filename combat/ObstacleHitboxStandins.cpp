// Obstacles break with the combat work; until then set-up has nothing to do.
#include "combat/ObstacleHitbox.h"

void ObstacleHitbox::setup() {}
void ObstacleHitbox::destroyObstacle() { isDestroyed = true; }
