#include "visuals/CameraHideObjects.h"

#include <algorithm>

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
bool hideable(const vk::Collider& c) { return c.gameObject().getComponentInParent<CameraHideObject>() != nullptr; }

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
