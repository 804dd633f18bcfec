// The figure's weapon rack: which model is in hand, and the grenade that
// leaves the hand for a moment when it is thrown.
#include "combat/HumanWeaponHolder.h"

#include "combat/Weapon.h"
#include "platform/core/gameobject.h"
#include "platform/core/scheduler.h"

// The one place that ties a weapon value to its model. The result is null for NO_WEAPON, for a
// value outside the enum and for a model that is not set.
vk::GameObject* HumanWeaponHolder::modelOf(PlayerCharacter::HumanWeapons weapon) const {
    using W = PlayerCharacter::HumanWeapons;
    switch (weapon) {
        case W::MELEE_1: return melee_1.get();
        case W::PISTOL: return pistol.get();
        case W::ASSAULT_RIFLE: return assaultRifle.get();
        case W::GRENADE: return grenade_1.get();
        case W::RPG: return rpg.get();
        case W::SNIPER: return sniper.get();
        case W::MINI_GUN: return miniGun.get();
        case W::NO_WEAPON: return nullptr;
    }
    return nullptr;
}

// Works from allWeapons, not from the single model fields, so a model missing from that list would
// stay visible after a change of weapon.
void HumanWeaponHolder::hideAll() {
    for (const auto& ref : allWeapons)
        if (vk::GameObject* go = ref.get()) go->setActive(false);
}

// Hiding everything first leaves at most the new model in hand, and NO_WEAPON leaves the hand
// empty.
void HumanWeaponHolder::setupWeapon(PlayerCharacter::HumanWeapons weapon) {
    hideAll();
    if (vk::GameObject* model = modelOf(weapon)) model->setActive(true);
}

Weapon* HumanWeaponHolder::getWeapon(PlayerCharacter::HumanWeapons weaponType) const {
    vk::GameObject* model = modelOf(weaponType);
    // With no model for the type, the melee weapon stands in, so NO_WEAPON yields the Weapon of
    // melee_1.
    if (!model) model = melee_1.get();
    return model ? model->getComponent<Weapon>() : nullptr;
}

void HumanWeaponHolder::hideGrenade(float duration) {
    if (vk::GameObject* g = grenade_1.get()) g->setActive(false);
    // The callback holds a Ref and checks it, so it does nothing if the holder is gone when the
    // delay ends.
    vk::after(*this, duration, [self = vk::Ref<HumanWeaponHolder>(this)] {
        if (HumanWeaponHolder* h = self.get()) h->showGrenade();
    });
}

void HumanWeaponHolder::showGrenade() {
    if (vk::GameObject* g = grenade_1.get()) g->setActive(true);
}
