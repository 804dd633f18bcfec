// A planet's pull, applied after each frame's updates to every rigid body
// within reach. The force is a continuous one, gathered by the physics layer
// until its next step, so frames and steps that do not line up still add up
// to the same pull over time.
#include "planets/Magnet.h"

#include <cmath>

#include "combat/Item.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {
// A body that must never leave the ground (infiniteGravity) is pulled this much harder.
constexpr float kInfiniteGravityFactor = 20.0f;
}  // namespace

void Magnet::lateUpdate() {
    vk::Vec3 centre = transform().position();
    float dt = vk::Time::deltaTime();
    vk::QueryFilter bodies;
    bodies.bodiesOnly = true;  // only bodies are pulled; the scenery in reach is skipped unexamined
    vk::Physics::overlapSphere(centre, outerRadius, bodies, inReach_);
    for (vk::Collider* c : inReach_) {
        vk::Rigidbody* body = c->attachedRigidbody();
        if (!body) continue;
        if (onlyAffectInteractableItems && !c->gameObject().getComponentInParent<Item>()) continue;

        vk::Vec3 offset = c->transform().position() - centre;
        float d = glm::length(offset);
        if (d <= innerRadius) continue;
        vk::Vec3 outward = offset / d;
        float realism = realismMode ? std::abs(d - (outerRadius + 2.0f * innerRadius)) / outerRadius : 1.0f;

        vk::GameObject* parent = c->gameObject().parentObject();
        GravityObject* owner = parent ? parent->getComponent<GravityObject>() : nullptr;
        // A gravity body answers to its own planet alone. Pulled by two at
        // once, the gap between neighbouring planets becomes a hollow that a
        // spun ball, with no grip there, never climbs out of; its planet is
        // handed over by the planet triggers instead, and it falls across.
        if (owner && owner->planetMagnet && owner->planetMagnet.get() != this) continue;

        vk::Vec3 force;
        if (attract) {
            force = -outward * magnetForce * dt * realism;
            if (owner && owner->infiniteGravity) force *= kInfiniteGravityFactor;
        } else {
            force = outward * magnetForce * realism;
        }
        body->addForce(force, vk::ForceMode::Force);
    }
    inReach_.clear();
}
