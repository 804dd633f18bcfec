// A clean-up volume: whatever collider enters it loses its scene object.
#pragma once

#include "platform/core/component.h"

namespace vk {
class Collider;
}

class DestroyObjects : public vk::Component {
public:
    void onTriggerEnter(vk::Collider& other) override;
};
