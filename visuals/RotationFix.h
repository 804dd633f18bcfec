// Keeps its object's world rotation as it was at creation whatever its
// parent does (a label over a rolling body stays upright).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

class RotationFix : public vk::Component {
public:
    vk::Quat rotation = vk::math::kIdentity;

    void awake() override;
    void lateUpdate() override;
};
