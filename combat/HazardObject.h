// An armed hazard (a live grenade or mine) that enemies keep away from. A
// plain record shared between the thing that made it and the level's hazard
// list: switching isActive off on one side is seen on the other.
#pragma once

#include "platform/core/ref.h"

namespace vk {
class Transform;
}

struct HazardObject {
    bool isActive = true;
    float distanceEffect = 0.0f;
    vk::Ref<vk::Transform> objectTransform;
};
