// The rack of weapon models on a human figure: one model per weapon, the one
// in hand shown. For now only what the character's set-up reaches; it grows
// with the weapons work.
#pragma once

#include <vector>

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class Weapon;

class HumanWeaponHolder : public vk::Component {
public:
    std::vector<vk::Ref<Weapon>> weapons;

    // Shows the model of `weapon` and hides the others.
    void setupWeapon(PlayerCharacter::HumanWeapons weapon);
    Weapon* getWeapon(PlayerCharacter::HumanWeapons weaponType) const;
    // Hides the grenade in hand for `duration` seconds after a throw.
    void hideGrenade(float duration);
};
