/*
 * Connects a game object's body settings and motion to the PhysicsWorld of its scene, keeping
 * local values for when the world has no body for it. Reads of pose and velocity ask the world
 * first and fall back to the transform or stored fields, while writes go to both sides. Forces and
 * move targets are only gathered here behind pending flags, for the next step to consume.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"

namespace vk {

Rigidbody::~Rigidbody() {
    if (world_) world_->bodyDestroyed(*this);
}

void Rigidbody::onEnable() {
    // The world is looked up once and kept through onDisable, so the destructor can still tell it
    // that the body is gone.
    if (!world_) world_ = PhysicsWorld::of(gameObject().scene());
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->bodyLeft(*this);
}

void Rigidbody::changed() {
    if (world_ && isActiveAndEnabled()) world_->bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    // The negated comparison also catches NaN, for which every comparison is false; isfinite then
    // turns away infinity. Impulses divide by mass_, so it must stay above zero.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        log::warn("Rigidbody: mass {} on '{}' is not positive; kept {}", mass, gameObject().name, mass_);
        return;
    }
    mass_ = mass;
    changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    changed();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    if (c == constraints_) return;
    constraints_ = c;
    changed();
}

Vec3 Rigidbody::velocity() const {
    Vec3 v, w;
    if (world_ && world_->bodyVelocity(*this, v, w)) return v;
    return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    // The null pointer marks the angular part as not being set.
    if (world_) world_->setBodyVelocity(*this, &v, nullptr);
}

Vec3 Rigidbody::angularVelocity() const {
    Vec3 v, w;
    if (world_ && world_->bodyVelocity(*this, v, w)) return w;
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (world_) world_->setBodyVelocity(*this, nullptr, &w);
}

Vec3 Rigidbody::position() const {
    Vec3 p;
    Quat q;
    if (world_ && world_->bodyPose(*this, p, q)) return p;
    return transform().position();
}

void Rigidbody::setPosition(const Vec3& p) {
    transform().setPosition(p);
    if (world_) world_->setBodyPose(*this, &p, nullptr);
}

Quat Rigidbody::rotation() const {
    Vec3 p;
    Quat q;
    if (world_ && world_->bodyPose(*this, p, q)) return q;
    return transform().rotation();
}

void Rigidbody::setRotation(const Quat& q) {
    transform().setRotation(q);
    if (world_) world_->setBodyPose(*this, nullptr, &q);
}

void Rigidbody::movePosition(const Vec3& p) {
    movePosition_ = p;
    pendingMovePosition_ = true;
}

void Rigidbody::moveRotation(const Quat& q) {
    // Normalised here so that the stored target is a pure rotation even if the caller's quaternion
    // has drifted from unit length.
    moveRotation_ = glm::normalize(q);
    pendingMoveRotation_ = true;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
        log::warn("Rigidbody: a non-finite force on '{}' was dropped", gameObject().name);
        return;
    }
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Turned into a velocity change at once: 10 m/s² over a 0.02 s step adds 0.2 m/s.
        case ForceMode::Acceleration: deltaV_ += force * Time::fixedDeltaTime(); break;
        // Uses the mass at the time of the call, so a later setMass does not rescale it: 10 on a
        // mass of 2 adds 5 m/s.
        case ForceMode::Impulse: deltaV_ += force / mass_; break;
        case ForceMode::VelocityChange: deltaV_ += force; break;
    }
    pendingForces_ = true;
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) { addForce(rotation() * force, mode); }

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!std::isfinite(torque.x) || !std::isfinite(torque.y) || !std::isfinite(torque.z)) {
        log::warn("Rigidbody: a non-finite torque on '{}' was dropped", gameObject().name);
        return;
    }
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: deltaW_ += torque * Time::fixedDeltaTime(); break;
        // Kept apart from deltaW_ because turning it into angular velocity takes the body's
        // inertia, which is not held here.
        case ForceMode::Impulse: torqueImpulse_ += torque; break;
        case ForceMode::VelocityChange: deltaW_ += torque; break;
    }
    pendingTorque_ = true;
}

bool Rigidbody::isSleeping() const { return world_ && world_->bodySleeping(*this); }

void Rigidbody::wakeUp() {
    if (world_) world_->setBodySleeping(*this, false);
}

void Rigidbody::sleep() {
    if (world_) world_->setBodySleeping(*this, true);
}

}  // namespace vk
