/*
 * Runs one timed power: init arms it, update counts it down and blinks the effect object near the
 * end, and the owner's endArcadePower is called when the time is up. Until init sets isSetup,
 * update does nothing; resetDuration restarts the count without touching isSetup.
 */
#include "characters/CharacterPower.h"

#include "characters/PlayerCharacter.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "visuals/Effect.h"

void CharacterPower::init(ItemEnums::ArcadePowerType type, float duration, PlayerCharacter& owner,
                          vk::GameObject* effectObject) {
    powerType = type;
    timerTarget = duration;
    character = owner;
    powerGameObject = effectObject;
    timer = 0.0f;
    isBlinking = false;
    blinkTimer = 0.0f;
    isSetup = true;
}

void CharacterPower::resetDuration() {
    timer = 0.0f;
    isBlinking = false;
    blinkTimer = 0.0f;
    if (vk::GameObject* obj = powerGameObject.get()) obj->setActive(true);
}

void CharacterPower::toggleBlink() {
    if (vk::GameObject* obj = powerGameObject.get())
        if (Effect* e = obj->getComponent<Effect>()) e->blinkEffects();
}

void CharacterPower::update() {
    if (!isSetup) return;
    timer += vk::Time::deltaTime();
    if (timer >= timerTarget) {
        // Cleared before the owner is called, so a later update cannot end the same power twice.
        isSetup = false;
        if (PlayerCharacter* owner = character.get()) owner->endArcadePower(*this, false);
        return;
    }
    // A power of 30 seconds starts blinking at 27; one of 3 seconds or less blinks from its first
    // update.
    if (!powerGameObject.get() || timer < timerTarget - kBlinkSeconds) return;
    if (!isBlinking) {
        isBlinking = true;
        blinkTimer = 0.0f;
        toggleBlink();
        return;
    }
    blinkTimer += vk::Time::deltaTime();
    if (blinkTimer >= kBlinkInterval) {
        blinkTimer = 0.0f;
        toggleBlink();
    }
}
