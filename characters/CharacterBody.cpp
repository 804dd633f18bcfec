/*
 * Reads a character's position and up direction through its optional GravityObject and sets the
 * animation speed of its figure, testing each reference on the way so that a partly built
 * character still gets a usable answer.
 */
#include "characters/CharacterBody.h"

#include "combat/HumanAnimator.h"
#include "planets/GravityObject.h"
#include "platform/anim/animator.h"
#include "platform/core/transform.h"

namespace character_body {

vk::Vec3 physicsPosition(const PlayerCharacter& c) {
    if (GravityObject* body = c.gravityObject.get())
        if (vk::Transform* t = body->physicsTransform.get()) return t->position();
    return c.transform().position();
}

vk::Vec3 graphicsUp(const PlayerCharacter& c) {
    if (GravityObject* body = c.gravityObject.get())
        if (vk::Transform* g = body->graphicsTransform.get()) return g->up();
    return vk::math::kUp;
}

void setAnimationSpeed(PlayerCharacter& c, float speed) {
    if (c.characterType != PlayerCharacter::CharacterTypes::HUMAN) return;
    // With no figure or no animator the call has no effect.
    if (HumanAnimator* a = c.humanAnimator.get())
        if (vk::Animator* anim = a->animator.get()) anim->speed = speed;
}

}  // namespace character_body
