// One result of a ray or sphere cast. The pointers are valid until the
// caller returns; keep a Ref if a hit must outlive the current call.
#pragma once

#include "platform/core/math.h"

namespace vk {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace vk
