#include "level/AlarmTrigger.h"

#include "level/AlarmHitbox.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"

void AlarmTrigger::start() {
    // Without a zone nothing can clear the alarm, so it goes off only once
    // (an item or a vehicle carrying it).
    if (!getComponent<AlarmHitbox>()) triggerOnce = true;
}

void AlarmTrigger::activateTrigger() {
    triggerTimer = 0.0f;
    if (vk::Renderer* r = buttonRenderer.get()) r->setSharedMaterial(buttonMaterialAlerted);
    triggerCD = true;
}

void AlarmTrigger::update() {
    if (!triggerCD) return;
    triggerTimer += vk::Time::deltaTime();
    if (triggerTimer < kLitSeconds) return;
    if (vk::Renderer* r = buttonRenderer.get()) r->setSharedMaterial(buttonMaterialDefault);
    triggerCD = false;
}
