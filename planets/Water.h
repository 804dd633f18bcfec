// A buoyancy zone: rigid bodies inside are pushed up along the water's up
// axis and slowed down.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vk {
class Collider;
}

class Water : public vk::Component {
public:
    float pressure = 3.0f;
    float waterDrag = 1.0f;
    vk::Vec3 size{1.0f, 1.0f, 1.0f};
    bool onlyAffectInteractableItems = false;

    void start() override;
    void onTriggerStay(vk::Collider& other) override;
    void onTriggerExit(vk::Collider& other) override;
};
