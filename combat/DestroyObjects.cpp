/*
 * Destroys the game object holding the entering collider, whatever its kind.
 */
#include "combat/DestroyObjects.h"

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

void DestroyObjects::onTriggerEnter(vk::Collider& other) { vk::destroy(other.gameObject()); }
