// What a destroyed obstacle or a killed character drops. For now the fields
// the character's set-up reaches; it grows with the items work.
#pragma once

#include "characters/PlayerCharacter.h"
#include "combat/ItemEnums.h"
#include "platform/core/component.h"

class ItemSpawner : public vk::Component {
public:
    ItemEnums::ItemType itemType = ItemEnums::ItemType::NONE;
    PlayerCharacter::HumanWeapons itemWeaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    ItemEnums::ArcadePowerType powerType = ItemEnums::ArcadePowerType::NONE;
    // Keep the preset drop instead of the soldier's weapon.
    bool overridePlayerItem = false;

    void setup();
};
