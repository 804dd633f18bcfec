// Stand-ins for the bullet's set-up, explosion and obstacle contact until
// the weapons work: they keep the bullet's own flags honest and nothing more.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/Bullet.h"
#include "combat/BulletHitbox.h"
#include "platform/log.h"

STANDIN void Bullet::setup() { isSetup = true; }
STANDIN void Bullet::setCustomScaling(float scaling) { customScaling = scaling; }
STANDIN void Bullet::enableGoThrough(bool) {}
STANDIN void Bullet::explode(bool, const vk::Vec3&, bool, bool, bool, bool, PlayerCharacter*) { hasExploded = true; }
STANDIN void BulletHitbox::collideWithObstacle(ObstacleHitbox&, bool) {
    vk::log::debug("collideWithObstacle stand-in");
}
