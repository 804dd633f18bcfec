// A projectile: a scene object with its own gravity body that flies round the
// planet, sweeps its path and explodes. For now only what the level
// controller reaches; it grows with the weapons work.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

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

    // From now on the bullet may hit the one who fired it.
    void setShooterVulnerable();
};
