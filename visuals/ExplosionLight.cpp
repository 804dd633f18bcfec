/*
 * Turns a light on when asked and counts frame time until it is due to go off.
 */
#include "visuals/ExplosionLight.h"

#include "platform/core/time.h"
#include "platform/render/light.h"

void ExplosionLight::awake() {
    if (!lightComponent) lightComponent = getComponent<vk::Light>();
}

void ExplosionLight::showLight() {
    lightActive = true;
    // Restarting the count lets a call during a flash extend it by a full period instead of being
    // cut short.
    lightTimer = 0.0f;
    if (vk::Light* l = lightComponent.get()) l->setEnabled(true);
}

void ExplosionLight::update() {
    if (!lightActive) return;
    lightTimer += vk::Time::deltaTime();
    if (lightTimer <= kFlashSeconds) return;
    lightActive = false;
    if (vk::Light* l = lightComponent.get()) l->setEnabled(false);
}
