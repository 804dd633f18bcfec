// The effect objects on a character that show which powers and abilities run.
#pragma once

#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
class ParticleSystem;
}  // namespace vk

class Effect;

class CharacterPowerEffects : public vk::Component {
public:
    // Power effects (objects carrying an Effect).
    vk::Ref<vk::GameObject> speedEffect;
    vk::Ref<vk::GameObject> comboEffect;
    vk::Ref<vk::GameObject> invincibilityEffect;
    // Also what getEffect returns for a power type that has no case of its own, so several types
    // can share this object.
    vk::Ref<vk::GameObject> fireEffect;
    // getEffect returns this one for ABILITY_DURATION.
    vk::Ref<vk::GameObject> dodgeEffect;
    vk::Ref<vk::GameObject> bigBulletsEffect;
    vk::Ref<vk::GameObject> goThroughBulletsEffect;
    vk::Ref<vk::GameObject> aimEffect;
    // Ability effects.
    vk::Ref<Effect> enemyAbilityEffect;
    // getEffect does not hand out the ability effects, so beginEffect and endEffect do not reach
    // them.
    vk::Ref<Effect> fireDodgeEffect;
    vk::Ref<Effect> activatePowerEffect;
    vk::Ref<Effect> dodgeParticles1;
    vk::Ref<Effect> dodgeParticles2;
    vk::Ref<Effect> frostNova;
    vk::Ref<vk::ParticleSystem> dodgeFireColorEffect;

    void beginEffect(ItemEnums::ArcadePowerType powerType);
    void endEffect(ItemEnums::ArcadePowerType powerType);
    // Null when the reference for that power is empty, so the result must be tested before use.
    vk::GameObject* getEffect(ItemEnums::ArcadePowerType powerType) const;
    void playEffects(vk::GameObject& obj);
    void stopEffects(vk::GameObject& obj);
    void resetEffects();
};
