/*
 * Compares the distance to the target with two limits on a timer, one for the light and one for
 * its shadows. Each limit has a flag for its last state, so the light is touched only when a limit
 * is crossed.
 */
#include "visuals/DistanceActivator.h"

#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

void DistanceActivator::awake() { init(); }

void DistanceActivator::init() {
    if (!lightComponent) lightComponent = getComponent<vk::Light>();
    // Remembered before check() can set the shadows to None, so that coming back in range restores
    // the light's own kind.
    if (const vk::Light* l = lightComponent.get()) defaultShadows = l->shadows;
    checkTimer = 0.0f;
}

void DistanceActivator::update() {
    checkTimer += vk::Time::deltaTime();
    if (checkTimer < kCheckSeconds) return;
    checkTimer = 0.0f;
    check();
}

void DistanceActivator::check() {
    vk::Light* l = lightComponent.get();
    const vk::Transform* t = target.get();
    // Without a light or a target nothing changes, so the light stays as it was until a target is
    // given.
    if (!l || !t) return;
    const float d = glm::distance(transform().position(), t->position());
    const bool lightOff = d > minDistanceFar;
    if (lightOff != isLightOff) {
        isLightOff = lightOff;
        l->setEnabled(!lightOff);
    }
    const bool shadowOff = d > minDistance;
    if (shadowOff != isShadowOff) {
        isShadowOff = shadowOff;
        l->shadows = shadowOff ? vk::LightShadows::None : defaultShadows;
    }
}
