// A weapon model a character carries: its tuning and its crosshair. For now
// the fields the character's set-up, frame update and input reach; it grows
// with the weapons work.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioClip;
class GameObject;
class Transform;
}  // namespace vk

class LevelManager;

class Weapon : public vk::Component {
public:
    // How a weapon attacks; only RANGED weapons fire bullets.
    enum class WeaponType { MELEE = 0, RANGED = 1, AOE = 2 };

    std::shared_ptr<vk::AudioClip> weaponSound;
    vk::Ref<vk::GameObject> crosshair;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    float weaponAttackRate = 1.0f;
    float weaponVisionRange = 3.0f;
    float weaponDamageModifier = 1.0f;
    float aoeEffect = 0.0f;
    float weaponDamage = 1.0f;
    float bulletLifeTime = 1.0f;
    float weaponVolume = 1.0f;
    float burstTimerTarget = -1.0f;  // -1: no bursts
    // Read by an enemy's steering and shot test; preset on the template
    // (1 is the turning factor of a character without a weapon; a radius of
    // 0 sweeps a line until the weapons work gives every model its own).
    float weaponAimSpeed = 1.0f;
    float bulletRadius = 0.0f;
    WeaponType weaponBulletType = WeaponType::RANGED;
    PlayerCharacter::BulletTypes bulletType = PlayerCharacter::BulletTypes::BULLET_SMALL;
    bool hasSpecialAmmo = false;
    bool penetrateArmor = false;
    bool noSound = false;
    vk::Ref<LevelManager> manager;
    // What the character's attack reads and calls: the muzzle points, the
    // bullet tuning handed to each shot, bursts, the alert round the player
    // and the recoil.
    std::vector<vk::Ref<vk::Transform>> bulletSpawnTransforms;
    float bulletSpeed = 1.0f;
    float bulletSpeedMultiplier = 1.0f;
    float weaponBulletAlertRange = 0.8f;
    float alertRange = 3.5f;
    int32_t burstBulletTarget = -1;  // -1: no bursts
    Bullet::BulletTypes weaponBulletTypeRanged = Bullet::BulletTypes::BULLET;
    bool hasKnockback = false;

    void showLight();
    void startAnimation();

    void showCrosshair(bool instant);
    void hideCrosshair();
    void setColor(bool isDefault);
};
