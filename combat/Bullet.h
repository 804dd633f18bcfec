// A projectile: a scene object with its own gravity body that flies round the
// planet, sweeps its path and explodes. For now only what the level
// controller reaches; it grows with the weapons work.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class BulletHitbox;
class GravityObject;

class Bullet : public vk::Component {
public:
    // The kind of projectile, which sets hit radius and knockback.
    enum class BulletTypes { BULLET = 0, SHELL = 1, SHELL_FIREBALL = 2, NUKE = 3 };

    vk::Ref<GravityObject> gravityObject;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    float speed = 0.0f;
    float damage = 1.0f;
    bool hasExploded = false;
    bool isSetup = false;
    // What the firing character sets before setup and calls after it.
    vk::Ref<vk::GameObject> shooterObject;
    vk::Ref<BulletHitbox> bulletHitbox;
    BulletTypes bulletType = BulletTypes::BULLET;
    bool penetrateArmor = false;
    bool alertEnemies = true;
    float alertRange = 0.8f;
    float aoeEffect = 0.0f;
    float lifeTimeTarget = 10.0f;
    float customScaling = 1.0f;

    void setup();
    void setCustomScaling(float scaling);
    void enableGoThrough(bool changeColor);
    // Ends the bullet; pos is where the effect shows, characterHit (may be
    // none) the character struck directly, spared from the area damage.
    void explode(bool animate, const vk::Vec3& pos, bool isAreaOfEffect, bool playSound, bool hitTarget,
                 bool isExpired, PlayerCharacter* characterHit);
};
