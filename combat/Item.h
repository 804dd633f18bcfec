// A pick-up item on a planet. For now it carries what the level set-up and
// the character reach (its kind, its id, set-up); it grows with the items
// work.
#pragma once

#include <cstdint>

#include "characters/PlayerCharacter.h"
#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class LevelManager;

class Item : public vk::Component, public ItemEnums {
public:
    ItemType itemType = ItemType::WEAPON;
    PlayerCharacter::HumanWeapons humanWeaponType = PlayerCharacter::HumanWeapons::PISTOL;
    ArcadePowerType powerType = ArcadePowerType::COMBO_SCORE_3;
    bool isCollected = false;
    // Identity of a coin placed in the scene, recorded when it is collected
    // (the record's coinsCollected); -1 for everything else.
    int32_t itemID = -1;
    vk::Ref<LevelManager> manager;

    void setup();
};
