// Obstacles break with the combat work; until then set-up has nothing to do.
#include "combat/ObstacleHitbox.h"

void ObstacleHitbox::setup() {}
void ObstacleHitbox::destroyObstacle(bool /*showExplosion*/) { isDestroyed = true; }
void ObstacleHitbox::damageObstacle(float damage, bool /*isMelee*/) {
    if (!isDestructable || isDestroyed) return;
    hitpoints -= damage;
    if (hitpoints <= 0.0f) destroyObstacle(true);
}
