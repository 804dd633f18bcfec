// A projectile: a scene object with its own gravity body that flies round the
// planet, sweeps its path and explodes. For now only what the level
// controller reaches; it grows with the weapons work.
#pragma once

#include <cstdint>

#include "characters/PlayerCharacter.h"
#include "platform/core/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class GravityObject;

class Bullet : public vk::Component {
public:
    // The kind of projectile, which sets hit radius and knockback.
    enum class BulletTypes { BULLET = 0, SHELL = 1, SHELL_FIREBALL = 2, NUKE = 3 };

    vk::Ref<GravityObject> gravityObject;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    BulletTypes bulletType = BulletTypes::BULLET;
    vk::Ref<vk::GameObject> shooterObject;
    // Kills made by this bullet; the character's damage code counts them for sniper combos.
    int32_t sniperCombo = 0;
    float speed = 0.0f;
    float damage = 1.0f;
    bool hasExploded = false;
    bool isSetup = false;

    // Ends the bullet; `pos` is where the effect shows, `characterHit` (may be
    // none) is spared from the area damage.
    void explode(bool animate, const vk::Vec3& pos, bool isAreaOfEffect, bool playSound, bool hitTarget,
                 bool isExpired, PlayerCharacter* characterHit);
    // Fired by the level's current player character.
    bool playerFired() const;
};
