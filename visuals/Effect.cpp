/*
 * Gathers the particle systems under one object and drives them together, along with an optional
 * light that goes out by timer. Setup runs once, on waking or on the first play, and leaves the
 * object inactive; playing activates it again. Stopping ends the particles and the light but does
 * not deactivate the object.
 */
#include "visuals/Effect.h"

#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "visuals/PlumeSpawner.h"

void Effect::awake() { setup(); }

// isSetup goes first: hiding the object may run this component's awake when
// an inactive template is first switched on, and that must not set up twice.
void Effect::setup() {
    if (isSetup) return;
    isSetup = true;
    if (showLight) {
        if (!light) light = getComponentInChildren<vk::Light>(true);
        if (vk::Light* l = light.get()) l->setEnabled(false);
        lightActive = false;
    }
    if (!mainEffect) mainEffect = getComponent<vk::ParticleSystem>();
    systems.clear();
    for (vk::ParticleSystem* ps : getComponentsInChildren<vk::ParticleSystem>(true)) systems.emplace_back(ps);
    gameObject().setActive(false);
}

void Effect::PlayEffects() {
    // Must come before the activation below, because a first setup ends by hiding the object.
    setup();
    gameObject().setActive(true);
    float longest = 0.0f;
    for (const vk::Ref<vk::ParticleSystem>& ref : systems) {
        vk::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        // Blinking may have left emission off, so it is turned on again before playing.
        ps->emission.enabled = true;
        ps->play(false);
        longest = std::max(longest, ps->duration);
    }
    if (PlumeSpawner* plume = getComponentInChildren<PlumeSpawner>()) plume->setup();
    if (showLight)
        if (vk::Light* l = light.get()) {
            l->setEnabled(true);
            lightActive = true;
            lightTimer = 0.0f;
        }
    // The object lives as long as its longest system: durations of 2 and 5 seconds destroy it
    // after 5.
    if (m_AutoDestroy) vk::destroy(gameObject(), longest);
}

void Effect::update() {
    // With tempLight off the timer never runs, and the light stays on until StopEffects.
    if (!lightActive || !tempLight) return;
    lightTimer += vk::Time::deltaTime();
    if (lightTimer < kLightSeconds) return;
    lightActive = false;
    if (vk::Light* l = light.get()) l->setEnabled(false);
}

void Effect::StopEffects() {
    for (const vk::Ref<vk::ParticleSystem>& ref : systems)
        if (vk::ParticleSystem* ps = ref.get()) ps->stop(false);
    lightActive = false;
    if (vk::Light* l = light.get()) l->setEnabled(false);
}

void Effect::blinkEffects() {
    // Each system flips its own state, so two calls in a row bring back the emission they started
    // with.
    for (const vk::Ref<vk::ParticleSystem>& ref : systems)
        if (vk::ParticleSystem* ps = ref.get()) ps->emission.enabled = !ps->emission.enabled;
}

void Effect::speedUp() {
    vk::ParticleSystem* ps = mainEffect.get();
    if (!ps) return;
    // Saved just before it is raised, for resetSpeed to put back; call that before speeding up
    // again, so the value kept is the normal speed.
    defaultSpeed = ps->simulationSpeed;
    ps->simulationSpeed = kSpeedUpSpeed;
}

void Effect::resetSpeed() {
    if (vk::ParticleSystem* ps = mainEffect.get()) ps->simulationSpeed = defaultSpeed;
}
