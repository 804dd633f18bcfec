// The physics calls game code makes, on the current engine's world (see
// PhysicsWorld for what each one does).
#pragma once

#include <vector>

#include "platform/physics/physics_world.h"

namespace vk {

// Holds no state: each call looks up the current world again, so a change of world takes effect at
// the next call.
class Physics {
public:
    static PhysicsWorld& world() { return PhysicsWorld::current(); }

    static Vec3 gravity() { return world().gravity(); }
    static void setGravity(const Vec3& g) { world().setGravity(g); }

    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true) { world().ignoreCollision(a, b, ignore); }
    static void ignoreLayerCollision(int a, int b, bool ignore = true) { world().ignoreLayerCollision(a, b, ignore); }

    // The direction is normalized first, so its length doesn't matter; a zero direction or a
    // maxDistance that isn't positive returns false. Read hit only after true.
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                        const QueryFilter& filter = {}) {
        return world().raycast(origin, direction, hit, maxDistance, filter);
    }
    // Reports each collider once, at its nearest hit, sorted by distance.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              const QueryFilter& filter = {}) {
        return world().raycastAll(origin, direction, maxDistance, filter);
    }
    // Clears out before anything else, so a reused vector never keeps old hits, even when the ray
    // is rejected.
    static void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                           std::vector<RaycastHit>& out) {
        world().raycastAll(origin, direction, maxDistance, filter, out);
    }
    // Distance is how far the centre travels: radius 1 towards a wall 10 away hits at about 9. A
    // collider already overlapping at the origin wins at distance 0, with the origin as point and
    // the reversed direction as normal.
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter = {}) {
        return world().sphereCast(origin, radius, direction, hit, maxDistance, filter);
    }
    // Colliders overlapped at the start are left out of the sweep, so none appears twice.
    static std::vector<RaycastHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                 float maxDistance, const QueryFilter& filter = {}) {
        return world().sphereCastAll(origin, radius, direction, maxDistance, filter);
    }
    static void sphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              const QueryFilter& filter, std::vector<RaycastHit>& out) {
        world().sphereCastAll(origin, radius, direction, maxDistance, filter, out);
    }
    // Sorted by the distance from center to the nearest contact point found; a negative radius
    // gives an empty list.
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {}) {
        return world().overlapSphere(center, radius, filter);
    }
    static void overlapSphere(const Vec3& center, float radius, const QueryFilter& filter, std::vector<Collider*>& out) {
        world().overlapSphere(center, radius, filter, out);
    }
    // Stops testing candidates after the first accepted collider, so prefer it when only a yes or
    // no is needed.
    static bool checkSphere(const Vec3& center, float radius, const QueryFilter& filter = {}) {
        return world().checkSphere(center, radius, filter);
    }
};

}  // namespace vk
