/*
 * Shows and hides the effect object that belongs to a power. beginEffect and endEffect both find
 * it through getEffect, so a type starts and stops the same object, and resetEffects stops the
 * eight power effects together. An empty reference is skipped, and an object without an Effect is
 * just switched on or off.
 */
#include "characters/CharacterPowerEffects.h"

#include "platform/core/gameobject.h"
#include "visuals/Effect.h"

void CharacterPowerEffects::beginEffect(ItemEnums::ArcadePowerType powerType) {
    if (vk::GameObject* obj = getEffect(powerType)) playEffects(*obj);
}

void CharacterPowerEffects::endEffect(ItemEnums::ArcadePowerType powerType) {
    if (vk::GameObject* obj = getEffect(powerType)) stopEffects(*obj);
}

vk::GameObject* CharacterPowerEffects::getEffect(ItemEnums::ArcadePowerType powerType) const {
    using P = ItemEnums::ArcadePowerType;
    switch (powerType) {
        case P::COMBO_SCORE_3: return comboEffect.get();
        case P::MOVEMENT_SPEED: return speedEffect.get();
        case P::ABILITY_DURATION: return dodgeEffect.get();
        case P::INVINCIBILITY: return invincibilityEffect.get();
        case P::BIG_BULLETS: return bigBulletsEffect.get();
        case P::GO_THROUGH_BULLETS: return goThroughBulletsEffect.get();
        case P::AUTO_AIM: return aimEffect.get();
        // A type without a case of its own, NONE included, gets the fire effect.
        default: return fireEffect.get();
    }
}

// An effect object is shown while its power runs: the templates leave them
// switched off until then.
void CharacterPowerEffects::playEffects(vk::GameObject& obj) {
    obj.setActive(true);
    if (Effect* e = obj.getComponent<Effect>()) e->PlayEffects();
}

void CharacterPowerEffects::stopEffects(vk::GameObject& obj) {
    // Stopped while the object is still active, the reverse of the order in playEffects.
    if (Effect* e = obj.getComponent<Effect>()) e->StopEffects();
    obj.setActive(false);
}

void CharacterPowerEffects::resetEffects() {
    for (const vk::Ref<vk::GameObject>* ref : {&fireEffect, &comboEffect, &speedEffect, &invincibilityEffect,
                                               &dodgeEffect, &bigBulletsEffect, &aimEffect, &goThroughBulletsEffect})
        if (vk::GameObject* obj = ref->get()) stopEffects(*obj);
}
