// The hit detector on a bullet's ball: each physics step it sweeps a sphere
// back along the way the bullet came since the last step, so that a fast
// bullet cannot pass through a thin character or wall between two steps,
// and hands what it met to the character's hitbox or to the obstacle.
#pragma once

#include <vector>

#include "combat/Bullet.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
class Collision;
}  // namespace vk

class Bullet;
class ObstacleHitbox;

class BulletHitbox : public vk::Component {
public:
    vk::Ref<Bullet> bullet;
    float hitRadius = -1.0f;  // -1: not yet measured
    float hitRadiusObstacles = 0.0f;
    vk::Vec3 lastPos{0.0f};

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const vk::Collision& collision) override;
    void onTriggerEnter(vk::Collider& other) override;

    void collideWithObstacle(ObstacleHitbox& hitbox, bool hitTarget);
    void collideWithShield();

    // The hit radius of a bullet of `type` fired by the player where the
    // game aims for the player (arcade levels, or auto-aim off): the sweep
    // then uses a fixed size instead of the model's.
    static float aimedHitRadius(Bullet::BulletTypes type);
    // Measures the radii on the first sweep (step 1 of each sweep).
    void measureHitRadius();

private:
    bool ready() const;

    // The bullet's own colliders, which its sweeps pass over; gathered on
    // the first sweep, since a bullet in flight never gains or loses one.
    std::vector<vk::Ref<vk::Collider>> ownColliders_;
    bool ownGathered_ = false;
};
