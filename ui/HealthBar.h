// The bar over a character's head (world space).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class HealthBar : public vk::Component {
public:
    vk::Ref<vk::Transform> healthBarProgress;
    vk::Ref<vk::Transform> healthBarBG;
    // Local x scale of a full bar, taken from the background by reset.
    float maxWidth = 0.0f;
    // Last x scale requested, stored even without a progress transform.
    float targetScale = 0.0f;

    void reset();
    void setProgress(float value);  // 0..1
    void setScaling(float scaling);
};
