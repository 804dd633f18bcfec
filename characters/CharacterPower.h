// One running arcade power on a character: counts down, blinks its effect in
// its last seconds and then ends the power. It grows with the powers work.
#pragma once

#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class PlayerCharacter;

class CharacterPower : public vk::Component {
public:
    bool isSetup = false;
    vk::Ref<PlayerCharacter> character;
    ItemEnums::ArcadePowerType powerType = ItemEnums::ArcadePowerType::NONE;
    vk::Ref<vk::GameObject> powerGameObject;
    bool isBlinking = false;
    float blinkTimer = 0.0f;

    void init(ItemEnums::ArcadePowerType powerType, float duration, PlayerCharacter& character,
              vk::GameObject* powerGameObject);
    void resetDuration();
    void toggleBlink();
};
