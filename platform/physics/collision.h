// What a collision callback receives: the other collider, its body, the
// contact points and the relative motion. Pointers in it are valid for the
// duration of the callback only.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace vk {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards this one: the way this object is pushed.
    Vec3 normal{0.0f};
    // Negative while the two overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    // This object's body velocity minus the other's as the step began (zero
    // for a static side): the speed of the impact.
    Vec3 relativeVelocity{0.0f};
    // Total impulse the solver applied at the contacts in the last step, along the normals.
    Vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;  // empty in exit callbacks

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace vk
