#include "visuals/WallHolder.h"

#include <vector>

#include "platform/core/gameobject.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

void WallHolder::awake() {
    // Inactive pieces too: they keep the rule when they are switched on later.
    std::vector<vk::Collider*> colliders = gameObject().getComponentsInChildren<vk::Collider>(true);
    vk::PhysicsWorld* world = vk::PhysicsWorld::of(gameObject().scene());
    if (!world) return;
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j) world->ignoreCollision(*colliders[i], *colliders[j], true);
}
