// Switches a light (and its shadows) off while its target is far away. For
// now only what the level controller reaches; it grows with the effects work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class DistanceActivator : public vk::Component {
public:
    vk::Ref<vk::Transform> target;
    float minDistance = 0.0f;
    float minDistanceFar = 0.0f;

    void init();
};
