// Shows its graphics only through the sniper's vision view. It grows with
// the camera work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class VisionActivator : public vk::Component {
public:
    vk::Ref<vk::GameObject> targetGraphics;
};
