// A barrel that spins while its gun fires and a moment after each shot.
#include "combat/GunPart.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// Seconds a minigun's barrel keeps spinning after a shot.
constexpr float kMiniGunSpinOn = 0.2f;

}  // namespace

void GunPart::beginFire() {
    if (weaponType == PlayerCharacter::HumanWeapons::MINI_GUN) fireTarget = kMiniGunSpinOn;
    fireTimer = 0.0f;
    isFiring = true;
}

void GunPart::endFire() { isFiring = false; }

void GunPart::update() {
    if (!isFiring) return;
    float dt = vk::Time::deltaTime();
    if (weaponType == PlayerCharacter::HumanWeapons::MINI_GUN) {
        vk::Transform& t = transform();
        t.rotateAround(t.position(), t.forward(), kMiniGunSpin * dt);
    }
    fireTimer += dt;
    if (fireTimer >= fireTarget) isFiring = false;
}
