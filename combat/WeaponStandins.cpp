// Stand-ins for the weapon model until the weapons work: the crosshair is
// simply shown or hidden.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/Weapon.h"
#include "platform/core/gameobject.h"

void Weapon::showCrosshair(bool /*instant*/) {
    if (vk::GameObject* c = crosshair.get()) c->setActive(true);
}

void Weapon::hideCrosshair() {
    if (vk::GameObject* c = crosshair.get()) c->setActive(false);
}

STANDIN void Weapon::showLight() {}
STANDIN void Weapon::startAnimation() {}
