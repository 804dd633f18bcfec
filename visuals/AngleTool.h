// Signed angles between directions.
#pragma once

#include "platform/core/math.h"

class AngleTool {
public:
    // The angle from v1 to v2 in degrees, negative when the turn goes the
    // other way round `n` (the sign of n · (v1 × v2)). Neither vector needs
    // to be normalised.
    static float AngleSigned(const vk::Vec3& v1, const vk::Vec3& v2, const vk::Vec3& n);
};
