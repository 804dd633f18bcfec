// On the camera: keeps the line from the camera to the player clear. Every
// hideable object the line passes through is hidden, and shown again in the
// frame it stops being in the way.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/raycast_hit.h"

namespace vk {
class Transform;
}

class CameraHideObject;

class CameraHideObjects : public vk::Component {
public:
    vk::Ref<vk::Transform> targetPos;
    bool isSetup = false;
    std::vector<vk::Ref<CameraHideObject>> lastHiddenObjects;
    std::vector<vk::Ref<CameraHideObject>> hiddenObjects;

    void init(vk::Transform& _targetPos);

    void lateUpdate() override;

private:
    std::vector<vk::RaycastHit> hits_;
};
