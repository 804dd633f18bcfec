// A projectile: a scene object with its own gravity body that flies round the
// planet, sweeps its path and explodes. For now only what the level
// controller reaches; it grows with the weapons work.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class GravityObject;
class LevelManager;

namespace vk {
class GameObject;
}

class Bullet : public vk::Component {
public:
    // The kind of projectile, which sets hit radius and knockback.
    enum class BulletTypes { BULLET = 0, SHELL = 1, SHELL_FIREBALL = 2, NUKE = 3 };

    vk::Ref<GravityObject> gravityObject;
    vk::Ref<vk::GameObject> bulletGraphics;
    vk::Ref<vk::GameObject> shooterObject;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    float speed = 0.0f;
    float damage = 1.0f;
    bool hasExploded = false;
    bool isSetup = false;
    bool isDisabled = false;
    bool penetrateArmor = false;
    bool explodeOnHitHumans = true;
    bool goThrough = false;
    BulletTypes bulletType = BulletTypes::BULLET;
    float lifeTime = 0.0f;
    bool collideWithShooter = false;
    vk::Ref<LevelManager> manager;

    // Ends the bullet; characterHit (may be none) is spared from the area damage.
    void explode(bool animate, const vk::Vec3& pos, bool isAreaOfEffect, bool playSound, bool hitTarget,
                 bool isExpired, PlayerCharacter* characterHit);
    // Whether the level's current player character fired it.
    bool playerFired() const;
};
