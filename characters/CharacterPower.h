// One running arcade power on a character: counts down, blinks its effect in
// its last seconds and then ends the power.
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
    float timer = 0.0f;
    float timerTarget = 30.0f;
    bool isSetup = false;
    vk::Ref<PlayerCharacter> character;
    ItemEnums::ArcadePowerType powerType = ItemEnums::ArcadePowerType::NONE;
    vk::Ref<vk::GameObject> powerGameObject;
    bool isBlinking = false;
    float blinkTimer = 0.0f;

    void update() override;

    void init(ItemEnums::ArcadePowerType powerType, float duration, PlayerCharacter& character,
              vk::GameObject* powerGameObject);
    void resetDuration();
    void toggleBlink();

    // The effect blinks through the power's last seconds, flipping this often.
    static constexpr float kBlinkSeconds = 3.0f;
    static constexpr float kBlinkInterval = 0.25f;
};
