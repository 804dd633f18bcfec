// A particle effect with an optional flash light. For now the fields and
// operations the level set-up, the restart and the power effects reach; it
// grows with the effects work.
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

    void setup();
    void PlayEffects();
    void StopEffects();
    void blinkEffects();
    void speedUp();
    void resetSpeed();
};
