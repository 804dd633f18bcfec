/*
 * Hides the object in tempGraphics, if one is set, on awake.
 */
#include "planets/Waypoint.h"

#include "platform/core/gameobject.h"

void Waypoint::awake() {
    if (vk::GameObject* g = tempGraphics.get()) g->setActive(false);
}
