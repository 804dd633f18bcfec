// A short light flash: on when shown, off again after 0.1 s.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Light;
}

class ExplosionLight : public vk::Component {
public:
    enum class LightTypes { SMALL = 0, LARGE = 1, WEAPON = 2 };

    vk::Ref<vk::Light> lightComponent;
    float lightTimer = 0.0f;
    bool lightActive = false;

    static constexpr float kFlashSeconds = 0.1f;

    void showLight();

    void awake() override;
    void update() override;
};
