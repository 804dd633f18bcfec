// What a destroyed obstacle or a killed character drops: when its holder
// breaks or dies, the holder asks the level controller to spawn this item.
// A hidden one may buzz the pad once as the player comes near.
#pragma once

#include <cstdint>

#include "characters/PlayerCharacter.h"
#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class LevelManager;

class ItemSpawner : public vk::Component {
public:
    ItemEnums::ItemType itemType = ItemEnums::ItemType::WEAPON;
    PlayerCharacter::HumanWeapons itemWeaponType = PlayerCharacter::HumanWeapons::PISTOL;
    ItemEnums::ArcadePowerType powerType = ItemEnums::ArcadePowerType::NONE;
    // Identity of a campaign coin, for the record's coinsCollected.
    int32_t itemID = -1;
    // Keep the preset drop instead of the soldier's weapon.
    bool overridePlayerItem = false;
    bool vibration = false;
    float vibrationDistance = 1.0f;
    bool hasVibrated = false;
    vk::Ref<vk::Transform> playerTransform;
    vk::Ref<LevelManager> manager;

    void update() override;

    void setup();
};
