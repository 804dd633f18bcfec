// The blast ring: which markers the grenade can see.
#include "combat/GrenadeRing.h"

#include "combat/Grenade.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"

namespace {
// Sight lines run this far above the ground so the planet's curve between
// the grenade and a marker never counts as cover.
constexpr float kSightHeight = 0.5f;
}  // namespace

void GrenadeRing::setup() {
    if (!manager) manager = LevelManager::instance;
    LevelManager* level = manager.get();
    Grenade* grenade = grenadeParent.get();
    vk::Vec3 lift = transform().up() * kSightHeight;
    vk::Vec3 from = (grenade ? grenade->position() : transform().position()) + lift;
    for (size_t i = 0; i < grenadeSpheres.size(); ++i) {
        vk::GameObject* marker = grenadeSpheres[i].get();
        if (!marker) continue;
        vk::Transform* point = i < grenadeSpherePoints.size() ? grenadeSpherePoints[i].get() : nullptr;
        vk::Vec3 to = (point ? point->position() : marker->transform().position()) + lift;
        bool hidden = level && level->obstacleBetweenPoints(from, to, 0.1f, false, true, true, nullptr, false);
        marker->setActive(!hidden);
    }
}

void GrenadeRing::show(bool visible) { gameObject().setActive(visible); }
