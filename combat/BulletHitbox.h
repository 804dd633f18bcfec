// The sweep detector on a bullet's collider object. For now the contact the
// firing character's muzzle test reaches; it grows with the weapons work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class Bullet;
class ObstacleHitbox;

class BulletHitbox : public vk::Component {
public:
    vk::Ref<Bullet> bullet;

    // The bullet met `hitbox`; the muzzle test calls it too.
    void collideWithObstacle(ObstacleHitbox& hitbox, bool hitTarget);
};
