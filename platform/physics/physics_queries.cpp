// Ray and sphere queries. Layer masks, triggers and skipped colliders are
// checked per collider (children of a compound body included) as hits come in.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace vk {

namespace {

// "Infinitely far" rays stop here; far beyond any level.
constexpr float kFarthest = 1.0e5f;

float reach(float maxDistance) {
    if (!(maxDistance >= 0.0f)) return 0.0f;
    return std::min(maxDistance, kFarthest);
}

struct Candidate {
    int slot;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

bool listed(const std::vector<std::pair<int, float>>* slots, int slot) {
    if (!slots) return false;
    for (const auto& s : *slots)
        if (s.first == slot) return true;
    return false;
}

// Whether any collider of a library object could pass the filter (and is not
// among `excluded`). Asked before the exact test, so that what the filter
// would throw away anyway costs no narrow phase: a sweep that starts inside
// the ground it rolls on would otherwise pay a penetration solve for it.
bool mayAccept(const PhysicsWorldImpl& w, const btCollisionObject* obj, const QueryFilter& filter,
               const std::vector<std::pair<int, float>>* excluded) {
    if (obj->getUserIndex() >= 0) return w.accepts(obj->getUserIndex(), filter) && !listed(excluded, obj->getUserIndex());
    int body = obj->getUserIndex2();
    if (body < 0 || static_cast<size_t>(body) >= w.bodies.size()) return false;
    const btCompoundShape* compound = w.bodies[static_cast<size_t>(body)].compound.get();
    if (!compound) return false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        int slot = compound->getChildShape(i)->getUserIndex();
        if (w.accepts(slot, filter) && !listed(excluded, slot)) return true;
    }
    return false;
}

// Whether the broadphase holds anything the filter may accept that comes
// near the box. A leaf's bounds are padded for motion (a bullet's stretch
// well ahead of it), so its object's own bounds are asked first: they are
// cheaper than the filter, and an object that stays clear of them can
// neither touch the sphere nor be met by its sweep. The callback cannot stop
// the walk; after the first find it only passes leaves by.
class AnyCandidate final : public btBroadphaseAabbCallback {
public:
    AnyCandidate(const PhysicsWorldImpl& w, const QueryFilter& f, const btVector3& lo, const btVector3& hi)
        : w_(w), filter_(f), lo_(lo), hi_(hi) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (found) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btVector3 lo, hi;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
        if (!TestAabbAgainstAabb2(lo, hi, lo_, hi_)) return true;
        found = mayAccept(w_, obj, filter_, nullptr);
        return !found;
    }

    bool found = false;

private:
    const PhysicsWorldImpl& w_;
    const QueryFilter& filter_;
    btVector3 lo_, hi_;
};

// Whether a sphere cast from `from` to `to` could report anything at all.
// Most of a bullet's sweeps meet nothing it looks at, and one walk of the
// broadphase over the box round the whole path then stands in for two (the
// overlap at the start and the sweep). Both of those only ever look at
// leaves whose bounds meet that box, and only report objects whose own
// bounds do; the box is a little larger than it needs to be, so that the
// sweep's rounding at an edge never finds what this walk passed over.
// Saying yes too often only costs the full query.
bool mayReachAnything(PhysicsWorldImpl& w, const btVector3& from, const btVector3& to, float radius,
                      const QueryFilter& filter) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    btVector3 far = lo.absolute();
    far.setMax(hi.absolute());
    btScalar extent = std::max({far.x(), far.y(), far.z()});
    btScalar slack = radius + 1.0e-2f + 1.0e-4f * extent;
    btVector3 grow(slack, slack, slack);
    lo -= grow;
    hi += grow;
    AnyCandidate cb(w, filter, lo, hi);
    w.world.getBroadphase()->aabbTest(lo, hi, cb);
    return cb.found;
}

void keepNearest(std::vector<Candidate>& all, const Candidate& c) {
    for (Candidate& x : all) {
        if (x.slot == c.slot) {
            if (c.fraction < x.fraction) x = c;
            return;
        }
    }
    all.push_back(c);
}

// Records a hit: every collider's nearest hit for the "all" queries, else the
// nearest hit only, which also narrows what Bullet reports next. Returns the
// fraction to hand back to Bullet.
btScalar record(std::vector<Candidate>& hits, const Candidate& c, bool all, btScalar& closest) {
    if (all) {
        keepNearest(hits, c);
        return closest;
    }
    if (hits.empty()) hits.push_back(c);
    else if (c.fraction < hits[0].fraction) hits[0] = c;
    closest = hits[0].fraction;
    return closest;
}

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorldImpl& w, const QueryFilter& f, bool all, const btVector3& from, const btVector3& to)
        : w_(w), filter_(f), all_(all), from_(from), to_(to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mayAccept(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_, nullptr);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int slot = w_.colliderOfObject(r.m_collisionObject, child);
        if (slot < 0 || !w_.accepts(slot, filter_)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Candidate c{slot, r.m_hitFraction, from_.lerp(to_, r.m_hitFraction), n.safeNormalize()};
        m_collisionObject = r.m_collisionObject;
        return record(hits, c, all_, m_closestHitFraction);
    }

    std::vector<Candidate> hits;

private:
    const PhysicsWorldImpl& w_;
    const QueryFilter& filter_;
    bool all_;
    btVector3 from_, to_;
};

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const PhysicsWorldImpl& w, const QueryFilter& f, bool all, const std::vector<std::pair<int, float>>& start)
        : w_(w), filter_(f), all_(all), start_(start) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mayAccept(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_, &start_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int slot = w_.colliderOfObject(r.m_hitCollisionObject, child);
        if (slot < 0 || !w_.accepts(slot, filter_)) return m_closestHitFraction;
        if (listed(&start_, slot)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Candidate c{slot, r.m_hitFraction, r.m_hitPointLocal, n.safeNormalize()};
        return record(hits, c, all_, m_closestHitFraction);
    }

    std::vector<Candidate> hits;

private:
    const PhysicsWorldImpl& w_;
    const QueryFilter& filter_;
    bool all_;
    const std::vector<std::pair<int, float>>& start_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsWorldImpl& w, const QueryFilter& f, const btCollisionObject* probe, const btVector3& c,
                     std::vector<std::pair<int, float>>& out)
        : w_(w), filter_(f), probe_(probe), center_(c), out_(out) {}

    // With firstOnly, the search stops asking once one collider is found.
    bool firstOnly = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (firstOnly && !out_.empty()) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A static collider's own object carries no body (user index 2 is -1).
        if (filter_.bodiesOnly && obj->getUserIndex2() < 0) return false;
        return obj != probe_ && mayAccept(w_, obj, filter_, nullptr);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool probeIs0 = w0->getCollisionObject() == probe_;
        const btCollisionObjectWrapper* other = probeIs0 ? w1 : w0;
        take(other->getCollisionObject(), other->getCollisionShape(), probeIs0 ? index1 : index0, cp.getDistance(),
             probeIs0 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        return 0;
    }

    // One contact point on `obj` (its shape, its child index), `distance`
    // apart from the probe. `alone`: the caller knows no other point of the
    // same collider was or will be taken (a lone shape, met once).
    void take(const btCollisionObject* obj, const btCollisionShape* shape, int index, btScalar distance,
              const btVector3& p, bool alone = false) {
        // Touching counts; the library also reports points a little apart.
        if (distance > 1e-4f) return;
        int slot = obj->getUserIndex();
        if (slot < 0) {
            slot = shape->getUserIndex();
            if (slot < 0) slot = w_.colliderOfObject(obj, index);
        }
        if (slot < 0 || !w_.accepts(slot, filter_)) return;
        float d = std::max(0.0f, static_cast<float>((p - center_).length()));
        if (alone) {
            out_.emplace_back(slot, d);
            return;
        }
        for (auto& e : out_) {
            if (e.first == slot) {
                e.second = std::min(e.second, d);
                return;
            }
        }
        out_.emplace_back(slot, d);
    }

private:
    const PhysicsWorldImpl& w_;
    const QueryFilter& filter_;
    const btCollisionObject* probe_;
    btVector3 center_;
    std::vector<std::pair<int, float>>& out_;
};

void sortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// The library's exact test of two spheres, as its contact pair test runs it
// (sphere against sphere, the probe first), without the dispatch, the
// algorithm and the contact manifold round it: a planet pulling a few
// hundred balls asks it for every one of them each frame. The same numbers
// in the same order, so the same touches and points. False when `obj` is
// not a lone sphere, and the full test is wanted.
bool sphereMeetsSphere(const btCollisionObject& probe, const btSphereShape& probeShape, const btCollisionObject* obj,
                       OverlapCollector& cb) {
    const btCollisionShape* shape = obj->getCollisionShape();
    if (obj->getUserIndex() < 0 || shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    const auto* sphere = static_cast<const btSphereShape*>(shape);
    const btVector3 diff = probe.getWorldTransform().getOrigin() - obj->getWorldTransform().getOrigin();
    const btScalar len = diff.length();
    const btScalar radius0 = probeShape.getRadius();
    const btScalar radius1 = sphere->getRadius();
    // Apart: no contact point (the pair test asks with no extra distance).
    if (len > (radius0 + radius1 + btScalar(0))) return true;
    const btScalar dist = len - (radius0 + radius1);
    btVector3 normalOnSurfaceB(1, 0, 0);
    if (len > SIMD_EPSILON) normalOnSurfaceB = diff / len;
    const btVector3 pos1 = obj->getWorldTransform().getOrigin() + radius1 * normalOnSurfaceB;
    // Its own object's collider, and every object is asked once.
    cb.take(obj, shape, -1, dist, pos1, true);
    return true;
}

}  // namespace

bool PhysicsWorldImpl::accepts(int slot, const QueryFilter& filter) const {
    if (slot < 0 || static_cast<size_t>(slot) >= colliders.size()) return false;
    const ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.used || !r.live) return false;
    if ((filter.layerMask & (1u << r.layer)) == 0) return false;
    if (r.trigger && !filter.hitTriggers) return false;
    if (filter.bodiesOnly && r.body < 0) return false;
    for (const Collider* c : filter.skip)
        if (c && c->physicsSlot() == slot && c->id() == r.id) return false;
    return !filter.keep || !r.collider || filter.keep(*r.collider);
}

void PhysicsWorldImpl::overlapping(const Vec3& center, float radius, const QueryFilter& filter,
                                   std::vector<std::pair<int, float>>& out, bool firstOnly) {
    out.clear();
    if (!(radius >= 0.0f)) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb(*this, filter, &probe, toBt(center), out);
    cb.firstOnly = firstOnly;
    if (filter.bodiesOnly) {
        // Scenery is most of the world and bodies are few: test the bodies'
        // objects (user index 2 set) whose broadphase bounds meet the probe's,
        // as the broadphase would, without walking its trees past every
        // static collider.
        btVector3 lo, hi;
        sphere.getAabb(probe.getWorldTransform(), lo, hi);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (o->getUserIndex2() < 0) continue;
            const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
            if (!proxy || !proxy->leaf || !Intersect(proxy->leaf->volume, bounds)) continue;
            if (!sphereMeetsSphere(probe, sphere, o, cb)) world.contactPairTest(&probe, o, cb);
            if (firstOnly && !out.empty()) break;
        }
    } else {
        world.contactTest(&probe, cb);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter) {
    PhysicsWorldImpl& w = *impl_;
    w.flushIfAllowed();
    Vec3 dir = math::normalizeSafe(direction);
    float len = reach(maxDistance);
    if (dir == Vec3(0.0f) || len <= 0.0f) return false;
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayCollector cb(w, filter, false, from, to);
    w.world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    const Candidate& c = cb.hits[0];
    hit.collider = w.colliderAt(c.slot);
    hit.point = toVec(c.point);
    hit.normal = toVec(c.normal);
    hit.distance = c.fraction * len;
    return hit.collider != nullptr;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    raycastAll(origin, direction, maxDistance, filter, out);
    return out;
}

void PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                              std::vector<RaycastHit>& out) {
    out.clear();
    PhysicsWorldImpl& w = *impl_;
    w.flushIfAllowed();
    Vec3 dir = math::normalizeSafe(direction);
    float len = reach(maxDistance);
    if (dir == Vec3(0.0f) || len <= 0.0f) return;
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayCollector cb(w, filter, true, from, to);
    w.world.rayTest(from, to, cb);
    for (const Candidate& c : cb.hits)
        if (Collider* col = w.colliderAt(c.slot)) out.push_back({col, toVec(c.point), toVec(c.normal), c.fraction * len});
    sortHits(out);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    sphereCastAll(origin, radius, direction, maxDistance, filter, out);
    return out;
}

void PhysicsWorld::sphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                 const QueryFilter& filter, std::vector<RaycastHit>& out) {
    out.clear();
    PhysicsWorldImpl& w = *impl_;
    w.flushIfAllowed();
    if (!(radius > 0.0f)) return;
    Vec3 dir = math::normalizeSafe(direction);
    float len = reach(maxDistance);
    bool sweeps = dir != Vec3(0.0f) && len > 0.0f;
    Vec3 end = sweeps ? origin + dir * len : origin;
    if (!mayReachAnything(w, toBt(origin), toBt(end), radius, filter)) return;
    std::vector<std::pair<int, float>> start;
    w.overlapping(origin, radius, filter, start);
    for (const auto& s : start)
        if (Collider* c = w.colliderAt(s.first)) out.push_back({c, origin, -dir, 0.0f});
    if (sweeps) {
        btSphereShape sphere(radius);
        btTransform from(btQuaternion::getIdentity(), toBt(origin));
        btTransform to(btQuaternion::getIdentity(), toBt(end));
        SweepCollector cb(w, filter, true, start);
        w.world.convexSweepTest(&sphere, from, to, cb);
        for (const Candidate& c : cb.hits)
            if (Collider* col = w.colliderAt(c.slot))
                out.push_back({col, toVec(c.point), toVec(c.normal), c.fraction * len});
    }
    sortHits(out);
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, const QueryFilter& filter) {
    PhysicsWorldImpl& w = *impl_;
    w.flushIfAllowed();
    if (!(radius > 0.0f)) return false;
    Vec3 dir = math::normalizeSafe(direction);
    float len = reach(maxDistance);
    bool sweeps = dir != Vec3(0.0f) && len > 0.0f;
    if (!mayReachAnything(w, toBt(origin), toBt(sweeps ? origin + dir * len : origin), radius, filter)) return false;
    std::vector<std::pair<int, float>> start;
    w.overlapping(origin, radius, filter, start);
    for (const auto& s : start) {
        if (Collider* c = w.colliderAt(s.first)) {
            hit = {c, origin, -dir, 0.0f};
            return true;
        }
    }
    if (!sweeps) return false;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * len));
    SweepCollector cb(w, filter, false, start);
    w.world.convexSweepTest(&sphere, from, to, cb);
    if (cb.hits.empty()) return false;
    const Candidate& c = cb.hits[0];
    hit.collider = w.colliderAt(c.slot);
    hit.point = toVec(c.point);
    hit.normal = toVec(c.normal);
    hit.distance = c.fraction * len;
    return hit.collider != nullptr;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, filter, out);
    return out;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, const QueryFilter& filter,
                                 std::vector<Collider*>& out) {
    out.clear();
    PhysicsWorldImpl& w = *impl_;
    w.flushIfAllowed();
    // The world's own list, taken for the call (a query from inside a filter
    // callback finds it empty and makes its own).
    std::vector<std::pair<int, float>> found;
    found.swap(w.overlapScratch);
    w.overlapping(center, radius, filter, found);
    out.reserve(found.size());
    for (const auto& f : found)
        if (Collider* c = w.colliderAt(f.first)) out.push_back(c);
    found.swap(w.overlapScratch);
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, const QueryFilter& filter) {
    return firstOverlap(center, radius, filter) != nullptr;
}

Collider* PhysicsWorld::firstOverlap(const Vec3& center, float radius, const QueryFilter& filter) {
    PhysicsWorldImpl& w = *impl_;
    w.flushIfAllowed();
    std::vector<std::pair<int, float>> found;
    w.overlapping(center, radius, filter, found, true);
    if (found.empty()) return nullptr;
    if (Collider* c = w.colliderAt(found.front().first)) return c;
    // The one found has no collider to name: ask again for all of them.
    std::vector<Collider*> all = overlapSphere(center, radius, filter);
    return all.empty() ? nullptr : all.front();
}

uint64_t PhysicsWorld::steadyStamp(const Collider& c) {
    PhysicsWorldImpl& w = *impl_;
    // Pending changes first, as a query would take them in.
    w.flushIfAllowed();
    if (c.slot_ < 0 || c.world_ != this || static_cast<size_t>(c.slot_) >= w.colliders.size()) return 0;
    const ColliderRec& r = w.colliders[static_cast<size_t>(c.slot_)];
    if (!r.used || !r.live || r.dirty || r.collider != &c || r.body >= 0 || !r.object) return 0;
    return r.stamp;
}

}  // namespace vk
