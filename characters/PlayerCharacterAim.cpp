/*
 * Resolves where a character's attacks start and which way they point, trying each source in a
 * fixed order until one is set. Forward and up both come from aimTransformOf, so the two axes
 * belong to the same transform, with the character's own transform as the last resort. Position
 * follows a separate chain and starts with the rigidbody.
 */
#include "characters/PlayerCharacterAim.h"

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "planets/GravityObject.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/physics/rigidbody.h"

namespace character_aim {

vk::Transform* aimTransformOf(const PlayerCharacter& c) {
    if (vk::Transform* t = c.aimTransform.get()) return t;
    GravityObject* body = c.gravityObject.get();
    if (!body) return nullptr;
    if (vk::Transform* t = body->aimRotationTransform.get()) return t;
    return body->rotationTransform.get();
}

vk::Vec3 physicsPosition(const PlayerCharacter& c) {
    if (GravityObject* body = c.gravityObject.get()) {
        if (vk::Rigidbody* rb = body->rb.get()) return rb->position();
        if (vk::Transform* t = body->physicsTransform.get()) return t->position();
    }
    return c.transform().position();
}

vk::Vec3 aimForward(const PlayerCharacter& c) {
    vk::Transform* t = aimTransformOf(c);
    return t ? t->forward() : c.transform().forward();
}

vk::Vec3 aimUp(const PlayerCharacter& c) {
    vk::Transform* t = aimTransformOf(c);
    return t ? t->up() : c.transform().up();
}

// Target minus from, with depth dropped: screen points (500, 300) and (400, 250) give (100, 50).
vk::Vec2 screenOffset(const vk::Camera* camera, const vk::Vec3& from, const vk::Vec3& target) {
    if (!camera) return vk::Vec2(0.0f);
    const vk::Vec3 a = camera->worldToScreenPoint(target);
    const vk::Vec3 b = camera->worldToScreenPoint(from);
    return {a.x - b.x, a.y - b.y};
}

}  // namespace character_aim
