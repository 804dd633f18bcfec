// Bouncing bullets off a reflector.
#include "combat/ReflectHitbox.h"

#include "combat/Bullet.h"
#include "combat/BulletHitbox.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

// The bullet is mirrored about the normal of the surface it struck. Its
// velocity is taken as it was before the step that brought the contact: by
// the time the contact is reported the solver has already pushed it back
// off the face. Its rotation is locked so its graphics keep the heading of
// the new flight until the body re-spins it.
void ReflectHitbox::onCollisionEnter(const vk::Collision& collision) {
    vk::GameObject* other = collision.gameObject();
    vk::Rigidbody* body = collision.rigidbody;
    if (!other || !body || collision.contacts.empty()) return;
    // Only a bullet's ball carries a BulletHitbox; any other body just
    // bumps into the plate. The hitbox finds its bullet at start, so one
    // struck in the very step it was made asks its parents.
    BulletHitbox* hitbox = other->getComponent<BulletHitbox>();
    if (!hitbox) return;
    Bullet* bullet = hitbox->bullet.get();
    if (!bullet) bullet = other->getComponentInParent<Bullet>();
    if (!bullet || bullet->hasExploded) return;

    vk::Vec3 normal = collision.contacts.front().normal;
    if (glm::dot(normal, normal) <= 0.0f) return;
    normal = glm::normalize(normal);
    // relativeVelocity is ours minus the bullet's, and a reflector does not move.
    vk::Vec3 incoming = -collision.relativeVelocity;
    body->setVelocity(incoming - 2.0f * glm::dot(incoming, normal) * normal);
    body->setAngularVelocity(vk::Vec3(0.0f));
    if (GravityObject* flight = bullet->gravityObject.get()) flight->rotationLocked = true;
    bullet->setShooterVulnerable();
}
