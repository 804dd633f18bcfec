// Marks a collider that bullets and power pick-ups must not pass through
// although it is not an obstacle; the level controller collects them.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
}

class ExtraCollider : public vk::Component {
public:
    vk::Ref<vk::Collider> collider;
};
