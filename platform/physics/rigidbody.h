// Rigidbody: puts an object under the physics simulation. The colliders on
// its object and below it (with no closer body) form its shape; its frame is
// its object's transform, which the world writes after every step.
//
// Forces of every mode are gathered and applied at the next step. Drag is
// ours, not the solver's: each step v <- v / (1 + step * drag), likewise the
// angular velocity with angularDrag, which is then capped at
// maxAngularVelocity.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vk {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass * distance / time^2, over the step
    Acceleration,    // distance / time^2, over the step, mass ignored
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

// Freezing happens along world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool any(RigidbodyConstraints a, RigidbodyConstraints b) {
    return (static_cast<uint32_t>(a) & static_cast<uint32_t>(b)) != 0;
}

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;  // rad/s
    bool useGravity = true;

    float mass() const { return mass_; }
    // Values that are not positive are logged and ignored.
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);

    // World space, m/s and rad/s.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    // The body's pose; setting it teleports the body (and its transform).
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    // Moves the body to the pose at the next step; a kinematic body sweeps
    // there, pushing what is in the way.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    int physicsSlot() const { return slot_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    void changed();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // State kept here while the body is not (yet) in the world.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Gathered until the next step: forces (applied over it) and velocity changes (at once).
    Vec3 force_{0.0f};
    Vec3 torque_{0.0f};
    Vec3 deltaV_{0.0f};
    Vec3 deltaW_{0.0f};
    Vec3 torqueImpulse_{0.0f};
    Vec3 movePosition_{0.0f};
    Quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool pendingForces_ = false;
    bool pendingTorque_ = false;
    bool pendingMovePosition_ = false;
    bool pendingMoveRotation_ = false;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace vk
