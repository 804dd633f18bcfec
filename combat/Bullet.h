// A projectile: a scene object with its own gravity body that is spun round
// the planet at a set speed, ages each physics step once it moves, sweeps its
// path for characters and obstacles (BulletHitbox) and ends in explode.
#pragma once

#include <memory>

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class AudioClip;
class GameObject;
class Light;
class ParticleSystem;
class Renderer;
}  // namespace vk

class BulletAudioSources;
class BulletHitbox;
class Effect;
class GravityObject;
class LevelManager;

class Bullet : public vk::Component {
public:
    // The kind of projectile, which sets hit radius and knockback.
    enum class BulletTypes { BULLET = 0, SHELL = 1, SHELL_FIREBALL = 2, NUKE = 3 };

    // The body's spin per unit of bullet speed.
    static constexpr float kSpinPerSpeed = 250.0f;
    // From this age on a bullet can hit the character that fired it.
    static constexpr float kShooterSafeTime = 1.0f;
    // Seconds the finished bullet's object outlives it, for its sound.
    static constexpr float kDestroyDelay = 2.0f;

    vk::Ref<GravityObject> gravityObject;
    vk::Ref<Effect> explodeParticles;
    vk::Ref<Effect> explodeMissParticles;
    vk::Ref<vk::ParticleSystem> trailParticles;
    vk::Ref<vk::GameObject> bulletGraphics;
    vk::Ref<BulletAudioSources> bulletAudioSources;
    vk::Ref<BulletHitbox> bulletHitbox;
    std::shared_ptr<vk::AudioClip> explodeSound;
    // Played instead of explodeSound when the bullet shows its miss effect
    // (it hit nothing it could hurt); none keeps explodeSound for every end.
    std::shared_ptr<vk::AudioClip> missSound;
    vk::Ref<vk::GameObject> shooterObject;
    vk::Ref<vk::Renderer> renderer;
    vk::Ref<vk::Light> light;
    float speed = 0.0f;
    float damage = 1.0f;
    bool hasExploded = false;
    bool isSetup = false;
    bool isDisabled = false;
    bool destroyObstacles = true;
    bool penetrateArmor = false;
    bool alertEnemies = true;
    bool explodeOnHitHumans = true;
    bool goThrough = false;
    vk::Ref<vk::GameObject> bulletRenderer;
    BulletTypes bulletType = BulletTypes::BULLET;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::MELEE_1;
    float alertRange = 0.8f;
    float aoeEffect = 0.0f;
    bool isShooterPlayer = false;
    float lifeTime = 0.0f;
    float customScaling = 1.0f;
    int32_t sniperCombo = 0;
    bool isVisible = false;
    bool movementStarted = false;
    bool trailParticlesVisible = false;
    bool explodeOnMiss = false;
    float lifeTimeTarget = 10.0f;
    bool collideWithShooter = false;
    vk::Ref<LevelManager> manager;
    vk::Vec3 lastPos{0.0f};

    void update() override;
    void fixedUpdate() override;

    void setup();
    void setCustomScaling(float scaling);
    void explode(bool animate, const vk::Vec3& pos, bool isAreaOfEffect, bool playSound, bool hitTarget,
                 bool isExpired, PlayerCharacter* characterHit);
    bool playerFired() const;
    void setShooterVulnerable();
    void enableGoThrough(bool changeColor);

    // Where the bullet is: its body's physics position (the object's own
    // position before the body is there).
    vk::Vec3 physicsPosition() const;

private:
    void areaDamage(PlayerCharacter* characterHit, bool& someoneHit);
    GravityObject* shooterBody() const;
};
