#include "combat/HumanWeaponHolder.h"

#include "combat/Weapon.h"
#include "platform/core/gameobject.h"

void HumanWeaponHolder::setupWeapon(PlayerCharacter::HumanWeapons weapon) {
    for (const vk::Ref<Weapon>& ref : weapons)
        if (Weapon* w = ref.get()) w->gameObject().setActive(w->weaponType == weapon);
}

Weapon* HumanWeaponHolder::getWeapon(PlayerCharacter::HumanWeapons weaponType) const {
    for (const vk::Ref<Weapon>& ref : weapons)
        if (Weapon* w = ref.get(); w && w->weaponType == weaponType) return w;
    return nullptr;
}
