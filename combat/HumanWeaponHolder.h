// The rack of weapon models on a human figure: one model per weapon, the one
// in hand shown, and the grenade in hand hidden for a moment after a throw.
#pragma once

#include <vector>

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class Weapon;

class HumanWeaponHolder : public vk::Component {
public:
    vk::Ref<vk::GameObject> pistol;
    vk::Ref<vk::GameObject> assaultRifle;
    vk::Ref<vk::GameObject> melee_1;
    vk::Ref<vk::GameObject> rpg;
    vk::Ref<vk::GameObject> sniper;
    vk::Ref<vk::GameObject> miniGun;
    vk::Ref<vk::GameObject> grenade_1;
    // Every weapon model object on the figure.
    std::vector<vk::Ref<vk::GameObject>> allWeapons;

    // Shows the model of `weapon` and hides the others; NO_WEAPON shows none.
    void setupWeapon(PlayerCharacter::HumanWeapons weapon);
    // The Weapon of that model; the knife's for a value without a model.
    Weapon* getWeapon(PlayerCharacter::HumanWeapons weaponType) const;
    void hideAll();
    void hideGrenade(float duration);
    void showGrenade();

    // The model object of `weapon`, none for NO_WEAPON.
    vk::GameObject* modelOf(PlayerCharacter::HumanWeapons weapon) const;
};
