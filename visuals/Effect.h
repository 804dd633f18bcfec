// A particle effect with an optional flash light: the particle systems under
// one object played, stopped, blinked or jumped to their settled state
// together. Set up at creation, which hides the object until it is played.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Light;
class ParticleSystem;
}  // namespace vk

class Effect : public vk::Component {
public:
    bool m_AutoDestroy = false;  // destroy the object after playing
    std::vector<vk::Ref<vk::ParticleSystem>> systems;
    // Read by the level controller at level start.
    bool speedUpOnStart = false;
    bool playOnStart = false;
    bool showLight = false;
    float defaultSpeed = 1.0f;
    vk::Ref<vk::Light> light;
    bool lightActive = false;
    bool tempLight = true;
    float lightTimer = 0.0f;
    vk::Ref<vk::ParticleSystem> mainEffect;
    bool isSetup = false;

    // How long a temporary light stays on.
    static constexpr float kLightSeconds = 0.15f;
    // The simulation speed that jumps a system to its settled state.
    static constexpr float kSpeedUpSpeed = 3000.0f;

    void setup();
    void PlayEffects();
    void StopEffects();
    void blinkEffects();
    void speedUp();
    void resetSpeed();

    void awake() override;
    void update() override;
};
