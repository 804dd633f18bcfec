// Stand-ins for the weapon model until the weapons work: the crosshair is
// simply shown or hidden.
#include "combat/Weapon.h"
#include "platform/core/gameobject.h"

void Weapon::showCrosshair(bool /*instant*/) {
    if (vk::GameObject* c = crosshair.get()) c->setActive(true);
}

void Weapon::hideCrosshair() {
    if (vk::GameObject* c = crosshair.get()) c->setActive(false);
}
