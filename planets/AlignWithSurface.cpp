// Stands a static thing on the nearest planet: upright along the planet's
// outward normal (or the ground's normal below it), at its height above a
// planet of the standard size, or dropped onto the planet's collider.
#include "planets/AlignWithSurface.h"

#include <algorithm>

#include "combat/Item.h"
#include "level/LevelManager.h"
#include "planets/Magnet.h"
#include "planets/StandOnPlanet.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace {

// Every planet's surface lies this far from its centre; items float a little above it.
constexpr float kPlanetRadius = 7.5f;
constexpr float kItemHeight = 0.7f;
// Below the equator objects sink towards negativeAdjustment, fully at this depth.
constexpr float kAdjustmentDepth = -15.0f;

}  // namespace

void AlignWithSurface::setup() {
    collider = getComponent<vk::Collider>();
    manager = LevelManager::instance ? LevelManager::instance.get() : gameObject().scene().findObjectOfType<LevelManager>();
    vk::Collider* child = getComponentInChildren<vk::Collider>(true);
    distToGround = child ? child->bounds().extents.y : 1.0f;
    init();
}

void AlignWithSurface::init() {
    LevelManager* level = manager.get();
    vk::Transform& t = transform();
    vk::QueryFilter skipOwn{vk::layers::kDefaultQueryMask, true, {collider.get()}};

    if (lookAtPlanet) {
        Magnet* planet = level ? level->getClosestPlanet(t.position()) : nullptr;
        if (planet) planets_detail::standOnPlanet(t, planet->transform().position(), t.forward());
    } else {
        vk::RaycastHit hit;
        if (vk::Physics::raycast(t.position(), -t.up(), hit, 1.0f, skipOwn))
            t.setRotation(vk::math::fromToRotation(t.up(), hit.normal) * t.rotation());
    }

    if (moveToSurface) {
        Magnet* planet = level ? level->getClosestPlanet(t.position()) : nullptr;
        if (planet) {
            vk::Vec3 centre = planet->transform().position();
            vk::Vec3 d = vk::math::normalizeSafe(t.position() - centre);
            float h;
            if (getComponent<Item>()) {
                h = kItemHeight;
                colliderAdjustment = kItemHeight;
            } else {
                float depth = std::min(t.position().y / kAdjustmentDepth, 1.0f);
                h = colliderAdjustment + (negativeAdjustment - colliderAdjustment) * depth;
            }
            t.setPosition(centre + d * (kPlanetRadius + h));
        }
    }

    if (moveToCollider) {
        vk::RaycastHit hit;
        vk::QueryFilter planets{vk::layers::kPlanetsMask, true, {collider.get()}};
        if (vk::Physics::raycast(t.position() + t.up() * 0.05f, -t.up(), hit, 1.0f, planets)) t.setPosition(hit.point);
    }
}
