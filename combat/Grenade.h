// A thrown grenade: a body that settles, warns the enemies near it and
// explodes. For now what the thrower reaches; it grows with the grenades work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
class Rigidbody;
}  // namespace vk

class Grenade : public vk::Component {
public:
    vk::Ref<vk::Collider> grenadeCollider;
    vk::Ref<vk::Rigidbody> rb;
    bool thrownByPlayer = false;

    // Starts the fuse once the thrower has placed and launched it.
    void activate();
};
