// The spinning barrel of a gun model: each shot spins it for a moment.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"

class GunPart : public vk::Component {
public:
    // Degrees a second a minigun's barrel turns while firing.
    static constexpr float kMiniGunSpin = 500.0f;

    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::MINI_GUN;
    bool isFiring = false;
    float fireTimer = 0.0f;
    float fireTarget = 0.0f;  // seconds of spinning after a shot

    void update() override;

    void beginFire();
    void endFire();
};
