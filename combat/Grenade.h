// A thrown grenade: a small physics body that rolls to a stop, then shows
// its blast ring and registers itself as a hazard enemies keep away from;
// at the end of its fuse it explodes, hurting characters later the farther
// they stand, breaking obstacles and setting off other grenades.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "visuals/ExplosionEffect.h"

namespace vk {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace vk

class AlignWithSurface;
class GrenadeAudioSources;
class GrenadeRing;
class LevelManager;
struct HazardObject;

class Grenade : public vk::Component {
public:
    // Set on the template.
    vk::Ref<vk::Rigidbody> rb;
    vk::Ref<vk::Transform> physicsTransform;
    float effectRadius = 1.0f;  // the blast reaches effectRadius x 1.7
    vk::Ref<vk::GameObject> audioSources;
    vk::Ref<vk::GameObject> graphicsObject;
    vk::Ref<vk::Collider> grenadeCollider;
    vk::Ref<GrenadeRing> grenadeRing;
    vk::Ref<AlignWithSurface> grenadeRingAlign;
    ExplosionEffect::ExplosionTypes explosionType = ExplosionEffect::ExplosionTypes::BUILDING;
    float timerDuration = 3.0f;
    bool alertEnemies = true;
    float freezeTimerTarget = 0.775f;

    // Set by the thrower and at run time.
    bool thrownByPlayer = false;
    vk::Ref<GrenadeAudioSources> grenadeAudioSources;
    float timer = 0.0f;
    bool timerActive = false;
    bool hasExploded = false;
    bool isActive = false;
    bool isFrozen = false;
    vk::Vec3 frozenPosition{0.0f};
    vk::Ref<LevelManager> manager;
    bool freezePending = false;
    float freezeTimer = 0.0f;
    std::shared_ptr<HazardObject> hazardObject;

    void update() override;
    void onDestroy() override;

    // Called by the thrower once the grenade has its position and velocity.
    void activate();
    // Fuse end or another blast; only the first call does anything.
    void explode();

    // Where the grenade is now (its physics body).
    vk::Vec3 position() const;

private:
    void settle();
    void blast(const vk::Vec3& at);
    void dispose();
    bool disposed_ = false;
};
