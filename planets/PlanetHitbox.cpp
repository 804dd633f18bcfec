// Hands a body that enters the planet's trigger over to this planet. The
// trigger sits on a child of the planet object.
#include "planets/PlanetHitbox.h"

#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

void PlanetHitbox::onTriggerEnter(vk::Collider& other) {
    vk::GameObject* parent = other.gameObject().parentObject();
    GravityObject* body = parent ? parent->getComponent<GravityObject>() : nullptr;
    if (!body) return;
    vk::Transform* planet = transform().parent();
    body->setPlanetTransform(planet ? *planet : transform());
}
