// A shield only notes what touches it; the bullets decide what a shield hit does.
#include "combat/Shield.h"

#include "platform/core/gameobject.h"
#include "platform/log.h"
#include "platform/physics/collision.h"

void Shield::onCollisionEnter(const vk::Collision& collision) {
    vk::GameObject* other = collision.gameObject();
    vk::log::debug("shield hit by {}", other ? other->name : std::string("nothing"));
}
