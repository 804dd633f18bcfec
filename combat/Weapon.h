// A weapon model a character carries: its tuning, muzzle points, flashes,
// crosshair and the tint of the auto-aim power. The firing itself is the
// character's attack; the model only answers what the attack asks of it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scheduler.h"
#include "platform/render/color.h"

namespace vk {
class AudioClip;
class GameObject;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace vk

class ExplosionLight;
class LevelManager;

class Weapon : public vk::Component {
public:
    // How a weapon attacks; only RANGED weapons fire bullets.
    enum class WeaponType { MELEE = 0, RANGED = 1, AOE = 2 };

    // A delayed crosshair shows this long after it was asked for.
    static constexpr float kCrosshairDelay = 0.4f;

    vk::Ref<vk::Transform> weaponTransform;
    std::shared_ptr<vk::AudioClip> weaponSound;
    vk::Ref<vk::GameObject> crosshair;
    std::vector<vk::Ref<ExplosionLight>> weaponLights;
    std::vector<vk::Ref<vk::ParticleSystem>> weaponParticles;
    std::vector<vk::Ref<vk::Transform>> bulletSpawnTransforms;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    float weaponAttackRate = 1.0f;
    float weaponVisionRange = 3.0f;
    float weaponDamageModifier = 1.0f;
    float bulletSpeed = 1.0f;
    float aoeEffect = 0.0f;
    float weaponDamage = 1.0f;
    float bulletLifeTime = 1.0f;
    float weaponVolume = 1.0f;
    float bulletSpeedMultiplier = 1.0f;
    float weaponBulletAlertRange = 0.8f;
    float alertRange = 3.5f;
    float burstTimerTarget = -1.0f;  // -1: no bursts
    int32_t burstBulletTarget = -1;  // -1: no bursts
    // Read by an enemy's steering and shot test; preset on the template
    // (1 is the turning factor of a character without a weapon; a radius of
    // 0 sweeps a line).
    float weaponAimSpeed = 1.0f;
    float bulletRadius = 0.0f;
    WeaponType weaponBulletType = WeaponType::RANGED;
    Bullet::BulletTypes weaponBulletTypeRanged = Bullet::BulletTypes::BULLET;
    PlayerCharacter::BulletTypes bulletType = PlayerCharacter::BulletTypes::BULLET_SMALL;
    bool hasSpecialAmmo = false;
    bool penetrateArmor = false;
    bool animateAttack = false;
    bool noSound = false;
    bool hasKnockback = false;
    bool highQualityLight = false;
    bool isAnimatingAttack = false;
    std::vector<vk::Ref<vk::Renderer>> renderers;
    vk::Ref<LevelManager> manager;
    float crosshairTimer = 0.0f;
    bool crosshairPending = false;
    bool crosshairSetup = false;
    // The renderers' own "_Color" values, recorded on the first setColor.
    std::optional<std::vector<vk::Color>> materialColors;

    void start() override;
    void update() override;

    void setup();
    void setVisibility(bool val);
    void showCrosshair(bool instant);
    void crosshairVisible();
    void hideCrosshair();
    void showLight();
    void startAnimation();
    // Spins weaponTransform once about its local Y over `duration` seconds.
    void Rotate(float duration);
    void setColor(bool isDefault);

private:
    void gatherRenderers();
};
