/*
 * Makes the chosen character hop by physics. awake finds the body and its first solid collider,
 * setSelected switches hopping on or off, and fixedUpdate launches a hop once the cooldown has run
 * out and isGrounded finds support. Without a body or a solid collider it never hops.
 */
#include "ui/CharacterSelectItem.h"

#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

// The menus stand on flat ground under the default gravity: down is -Y.
constexpr vk::Vec3 kDown{0.0f, -1.0f, 0.0f};

}  // namespace

void CharacterSelectItem::awake() {
    rigidbody = getComponentInChildren<vk::Rigidbody>(true);
    // The character's body shape, not a trigger that may hang below it.
    for (vk::Collider* c : getComponentsInChildren<vk::Collider>(true)) {
        if (c->isTrigger()) continue;
        collider = c;
        distToGround = c->bounds().extents.y;
        break;
    }
}

void CharacterSelectItem::setSelected(bool isSelected) {
    selected = isSelected;
    // A newly chosen character need not wait out an old rest.
    if (isSelected) cooldown = 0.0f;
}

bool CharacterSelectItem::isGrounded() const {
    vk::Collider* own = collider.get();
    if (!own) return false;
    vk::QueryFilter filter;
    filter.hitTriggers = false;
    // The ray starts inside this collider, which could otherwise pass for the ground.
    filter.skip = {own};
    vk::RaycastHit hit;
    return vk::Physics::raycast(own->bounds().center, kDown, hit, distToGround + kGroundSlack, filter);
}

void CharacterSelectItem::fixedUpdate() {
    if (cooldown > 0.0f) cooldown -= vk::Time::fixedDeltaTime();
    if (!selected || cooldown > 0.0f) return;
    vk::Rigidbody* body = rigidbody.get();
    if (!body || !isGrounded()) return;
    // Leftover speed is cleared so that each hop starts from rest.
    body->setVelocity(vk::Vec3(0.0f));
    body->setAngularVelocity(vk::Vec3(0.0f));
    body->addForce({0.0f, kHopForce, 0.0f});
    cooldown = kHopCooldown;
}
