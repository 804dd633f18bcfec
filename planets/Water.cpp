// A buoyancy zone: a box trigger that lifts rigid bodies along its up axis
// and slows them while they are inside.
#include "planets/Water.h"

#include "combat/Item.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {
constexpr float kInsideAngularDrag = 2.0f;
constexpr float kOutsideDrag = 0.0f;
constexpr float kOutsideAngularDrag = 0.05f;
}  // namespace

void Water::start() {
    // Scales the configured value once: the default of 3 becomes an impulse of 0.3 per
    // onTriggerStay() call. Running start() again would divide it again.
    pressure /= 10.0f;
    vk::BoxCollider* box = nullptr;
    // Only a box may bound the zone: spheres and capsules are removed, the first box is kept, and
    // one is added if there was none.
    for (vk::Collider* c : gameObject().getComponents<vk::Collider>()) {
        if (c->kind() == vk::Collider::Kind::Sphere || c->kind() == vk::Collider::Kind::Capsule)
            gameObject().scene().destroy(*c);
        else if (c->kind() == vk::Collider::Kind::Box && !box)
            box = static_cast<vk::BoxCollider*>(c);
    }
    if (!box) box = gameObject().addComponent<vk::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(vk::Vec3(1.0f, 0.7f, 1.0f));
}

void Water::onTriggerStay(vk::Collider& other) {
    vk::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    if (onlyAffectInteractableItems && !other.gameObject().getComponentInParent<Item>()) return;
    // An impulse changes momentum by the same amount on each call, so a heavier body gains less
    // speed from it.
    body->addForce(transform().up() * pressure, vk::ForceMode::Impulse);
    body->drag = waterDrag;
    body->angularDrag = kInsideAngularDrag;
}

// Nothing is saved on entry, so a body leaves with these fixed values.
void Water::onTriggerExit(vk::Collider& other) {
    vk::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    body->drag = kOutsideDrag;
    body->angularDrag = kOutsideAngularDrag;
}
