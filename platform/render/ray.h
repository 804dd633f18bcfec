// A half-line: what Camera::screenPointToRay returns and ray casts take.
#pragma once

#include "platform/core/math.h"

namespace vk {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vk
