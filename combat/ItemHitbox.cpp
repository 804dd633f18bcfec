/*
 * Follows the touching collider through its gravity hitbox and body to a character, and offers the
 * item to it if it is the player; a missing link ends the search quietly.
 */
#include "combat/ItemHitbox.h"

#include "characters/PlayerCharacter.h"
#include "combat/Item.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/physics/collider.h"

void ItemHitbox::onTriggerStay(vk::Collider& other) {
    Item* owner = item.get();
    if (!owner || owner->isCollected) return;
    GravityHitbox* hitbox = other.gameObject().getComponent<GravityHitbox>();
    GravityObject* body = hitbox ? hitbox->gravityObject.get() : nullptr;
    PlayerCharacter* pc = body ? body->playerCharacter.get() : nullptr;
    if (pc && pc->isPlayer) owner->collect(*pc);
}
