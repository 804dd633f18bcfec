// Switches a light (and its shadows) off while its target is far away, and
// back on when it comes within range; measured five times a second, which is
// plenty for lights that walkers approach. The level controller's quality
// settings hand it its target.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/light.h"

namespace vk {
class Transform;
}

class DistanceActivator : public vk::Component {
public:
    static constexpr float kCheckSeconds = 0.2f;

    vk::Ref<vk::Transform> target;
    vk::Ref<vk::Light> lightComponent;
    float minDistance = 0.0f;     // beyond it the light casts no shadows
    float minDistanceFar = 0.0f;  // beyond it the light is off
    float checkTimer = 0.0f;
    bool isLightOff = false;
    bool isShadowOff = false;
    vk::LightShadows defaultShadows = vk::LightShadows::None;

    void init();
    // Measures now and switches what the distance asks for.
    void check();

    void awake() override;
    void update() override;
};
