// Keeps the camera at a fixed offset from a target, never letting a target
// below height 0 pull it under the offset's height.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
class Transform;
}  // namespace vk

class LevelManager;

class CameraFollow : public vk::Component {
public:
    vk::Ref<vk::Transform> targetTransform;
    vk::Vec3 offset{0.0f};
    bool inited = false;
    vk::Ref<LevelManager> manager;

    void init(vk::GameObject& target);

    void lateUpdate() override;
};
