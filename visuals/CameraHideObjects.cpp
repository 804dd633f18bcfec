#include "visuals/CameraHideObjects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "visuals/CameraHideObject.h"

namespace {

// Only colliders of hideable objects matter to the line; the rest (the
// planet it runs over, the soldier's own hitbox, gravity zones) are passed
// over before the exact ray test. The hideable ones get the same hits in the
// same order as with an open query.
//
// The line meets the same few colliders frame after frame (the soldier's
// own, deep in his figure), so what the walk up their parents found is
// remembered until any object gains or loses a component or a parent.
struct KnownCollider {
    vk::ObjectId collider;
    bool hideable;
};
constexpr size_t kKnownColliders = 32;
std::vector<KnownCollider> gKnown;
uint64_t gKnownVersion = 0;

bool hideable(const vk::Collider& c) {
    const uint64_t version = vk::GameObject::hierarchyVersion();
    if (version != gKnownVersion) {
        gKnown.clear();
        gKnownVersion = version;
    }
    for (const KnownCollider& k : gKnown)
        if (k.collider == c.id()) return k.hideable;
    const bool found = c.gameObject().getComponentInParent<CameraHideObject>() != nullptr;
    if (gKnown.size() < kKnownColliders) {
        gKnown.reserve(kKnownColliders);
        gKnown.push_back({c.id(), found});
    }
    return found;
}

}  // namespace

void CameraHideObjects::init(vk::Transform& _targetPos) {
    targetPos = _targetPos;
    isSetup = true;
}

void CameraHideObjects::lateUpdate() {
    if (!isSetup) return;
    const vk::Transform* target = targetPos.get();
    if (!target) return;
    const vk::Vec3 from = transform().position();
    const vk::Vec3 to = target->position() - from;
    const float distance = glm::length(to);

    hiddenObjects.clear();
    if (distance > 0.0f) {
        vk::QueryFilter filter;
        filter.keep = hideable;
        vk::Physics::raycastAll(from, to / distance, distance, filter, hits_);
        for (const vk::RaycastHit& hit : hits_) {
            CameraHideObject* h = hit.collider ? hit.collider->gameObject().getComponentInParent<CameraHideObject>()
                                               : nullptr;
            if (!h) continue;
            // An object with several colliders on the line counts once.
            if (std::find(hiddenObjects.begin(), hiddenObjects.end(), vk::Ref<CameraHideObject>(h)) !=
                hiddenObjects.end())
                continue;
            hiddenObjects.emplace_back(h);
            h->hide();
            if (std::find(lastHiddenObjects.begin(), lastHiddenObjects.end(), vk::Ref<CameraHideObject>(h)) ==
                lastHiddenObjects.end())
                lastHiddenObjects.emplace_back(h);
        }
        hits_.clear();
    }

    std::erase_if(lastHiddenObjects, [&](const vk::Ref<CameraHideObject>& ref) {
        CameraHideObject* h = ref.get();
        if (!h) return true;
        if (std::find(hiddenObjects.begin(), hiddenObjects.end(), ref) != hiddenObjects.end()) return false;
        h->show(false);
        return true;
    });
}
