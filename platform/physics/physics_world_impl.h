// Inside of PhysicsWorld (only the physics sources include this: it brings in
// the rigid-body library). Colliders and bodies are kept in slot tables; the
// library's objects carry the owning collider's packed ObjectId in their user
// pointer, and our slot numbers in their user indices, never a pointer to
// one of our objects.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/collision.h"
#include "platform/physics/pair_set.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics_world.h"

namespace vk {

class Collider;
class PhysicsWorld;
class Rigidbody;
class Scene;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The records live in their own namespace: vk has other types with short
// names (Touch, Entry) and a clash would break the one-definition rule.
namespace physics::detail {

struct ColliderRec {
    ObjectId id;
    Collider* collider = nullptr;  // the owner: the record is released in its destructor
    bool used = false;
    bool live = false;   // in the world: enabled on an active object
    bool dirty = false;  // waits for the next structure pass
    bool trigger = false;
    int layer = 0;
    ObjectId parent;  // its transform's parent when it joined: a new parent may mean a new body
    int body = -1;        // the body whose shape (or trigger set) holds it
    int childIndex = -1;  // its index in the body's compound shape
    PhysicMaterial material;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    // Its own library object: a static collider, or a trigger riding on its body.
    std::unique_ptr<btCollisionObject> object;
    btTransform local;  // pose relative to the body frame (members and riding triggers)
    // What a static collider was last synced from.
    Vec3 lastPos{0.0f};
    Quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 lastScale{1.0f};
    // Slots of colliders it has been given a rule against. Rules that end
    // (the other collider gone, the rule lifted) stay listed until the list
    // next doubles: the set of pairs is what counts, and an entry whose pair
    // is no longer in it only costs a failed erase when this one goes.
    std::vector<int> ignores;
    size_t ignoresPurgedAt = 0;
    // Set from the world's clock whenever something a query sees of it may
    // have changed (PhysicsWorld::steadyStamp).
    uint64_t stamp = 0;
};

// What the broadphase filter reads of a collider, kept apart from the
// records in a dense table: it is asked for every candidate pair on every
// step, and the records are large.
struct PairFilter {
    uint8_t layer = 0;
    bool trigger = false;
    bool listsIgnores = false;  // has ever been given an ignore rule
};

struct BodyRec {
    ObjectId id;
    Rigidbody* rigidbody = nullptr;  // the owner: the record is released in its destructor
    bool used = false;
    bool live = false;
    bool dirty = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<int> members;   // non-trigger colliders in its shape
    std::vector<int> triggers;  // trigger colliders riding on it
    Vec3 writtenPos{0.0f};  // what the world last wrote into the transform
    Quat writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool wroteTransform = false;
    bool kinematic = false;
    bool gravityOn = true;
    Vec3 stepVelocity{0.0f};  // linear velocity as the last step began
};

// A touching pair of colliders in one step.
struct TouchingPair {
    uint64_t key;  // low slot << 32 | high slot
    int a;
    int b;
    bool trigger;
    const btPersistentManifold* manifold;
    bool swapped;  // manifold body 0 holds b
};

struct PairEvent {
    enum Phase : uint8_t { Enter, Stay, Exit };
    Phase phase;
    bool trigger;
    int a;
    int b;
    ObjectId idA;
    ObjectId idB;
    const btPersistentManifold* manifold;  // null for exits
    bool swapped;
    bool onlyA;  // an exit owed to `a` after `b` left the world
};

}  // namespace physics::detail

using physics::detail::BodyRec;
using physics::detail::ColliderRec;
using physics::detail::PairEvent;
using physics::detail::PairFilter;
using physics::detail::TouchingPair;

struct PhysicsWorldImpl;
// The world whose step is running (the library's global callbacks consult it).
PhysicsWorldImpl* steppingWorld();
void setSteppingWorld(PhysicsWorldImpl* w);

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner, Scene& scene);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    Scene& scene;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMatrix;  // bit j of row i: layers i and j collide

    // Scratch of listIgnore's purge: by slot, the number of the last purge
    // that kept an entry for it.
    std::vector<uint32_t> purgeMarks;
    uint32_t purgeNumber = 0;
    uint64_t stampClock = 0;
    void touchCollider(int slot) { colliders[static_cast<size_t>(slot)].stamp = ++stampClock; }
    std::vector<ColliderRec> colliders;
    std::vector<physics::detail::PairFilter> pairFilters;  // by collider slot
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<int> liveBodies;  // slots of bodies in the world, dense
    std::vector<int> ownObjects;  // slots of colliders with their own library object
    std::vector<int> dirtyColliders;
    std::vector<int> dirtyBodies;
    std::vector<int> refilter;  // colliders whose pairs must be found again
    std::vector<std::pair<int, int>> refilterPairs;  // single pairs of colliders whose rule changed
    physics::detail::PairSet ignoredPairs;

    std::vector<TouchingPair> touches;
    std::vector<TouchingPair> previous;
    std::vector<PairEvent> events;
    std::vector<PairEvent> owedExits;
    bool dispatching = false;
    bool stepping = false;
    Collision scratchA;
    Collision scratchB;

    static uint64_t pairKey(int a, int b) {
        uint32_t lo = static_cast<uint32_t>(a < b ? a : b), hi = static_cast<uint32_t>(a < b ? b : a);
        return (static_cast<uint64_t>(lo) << 32) | hi;
    }

    // Slots. Records are released in their owners' destructors, so a used
    // record's pointer is as good as resolving its id, without the lookup;
    // these are inline as every contact event and query hit goes through them.
    int colliderSlot(Collider& c);
    int bodySlot(Rigidbody& rb);
    Collider* colliderAt(int slot) const {
        if (slot < 0 || static_cast<size_t>(slot) >= colliders.size()) return nullptr;
        const ColliderRec& r = colliders[static_cast<size_t>(slot)];
        return r.used ? r.collider : nullptr;
    }
    // The collider with this id, through its record when the record is still its own.
    Collider* colliderOf(int slot, ObjectId id) const {
        if (slot >= 0 && static_cast<size_t>(slot) < colliders.size()) {
            const ColliderRec& r = colliders[static_cast<size_t>(slot)];
            if (r.used && r.id == id) return r.collider;
        }
        return resolveCollider(id);
    }
    static Collider* resolveCollider(ObjectId id);
    Rigidbody* bodyAt(int slot) const {
        if (slot < 0 || static_cast<size_t>(slot) >= bodies.size()) return nullptr;
        const BodyRec& b = bodies[static_cast<size_t>(slot)];
        return b.used ? b.rigidbody : nullptr;
    }
    void markCollider(int slot);
    void markBody(int slot);

    // Structure.
    void flush();
    void flushIfAllowed();
    void stashVelocity(BodyRec& b);
    void detachCollider(int slot);
    void attachCollider(int slot);
    void rebuildBody(int slot);
    void removeBodyObject(BodyRec& b);
    bool buildShape(ColliderRec& rec, Collider& c, const Vec3& scale);
    void addOwnObject(int slot, Collider& c, int body);
    void removeOwnObject(int slot);
    void readdObject(btCollisionObject* obj);
    void applyRefilter();
    btCollisionObject* worldObjectOf(int slot);
    void refilterPair(btCollisionObject* a, btCollisionObject* b);
    void forgetPairs(int slot);
    void releaseCollider(int slot);

    // Filtering.
    // Lists other among slot's rules, purging the list when it has doubled.
    void listIgnore(int slot, int other);
    // Copies a record's layer, trigger flag and rules into the filter table.
    void updatePairFilter(int slot);
    bool pairAllowed(int a, int b) const;
    bool objectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider slot of a library object (of its child shape for a body's compound), or -1.
    int colliderOfObject(const btCollisionObject* obj, int childIndex) const {
        if (obj->getUserIndex() >= 0) return obj->getUserIndex();
        int body = obj->getUserIndex2();
        if (body < 0) return -1;
        const BodyRec& b = bodies[static_cast<size_t>(body)];
        if (!b.compound || childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) return -1;
        return b.compound->getChildShape(childIndex)->getUserIndex();
    }

    // Stepping.
    void syncBefore(float dt);
    void syncAfter();
    void syncRiders(const BodyRec& b);
    void collectTouches();

    // Dispatch.
    // A collider's record is released in its destructor, so a live record with
    // the same id means the collider still exists.
    bool eventLive(int slot, ObjectId id) const {
        const ColliderRec& r = colliders[static_cast<size_t>(slot)];
        return r.used && r.live && r.id == id;
    }
    void dispatchOwedExits();
    void fillCollision(Collision& out, const PairEvent& e, bool sideA, Collider* selfC, Collider* otherC);
    bool listens(uint8_t hook, const Collider& self, int slot) const;
    void sendSide(const PairEvent& e, bool sideA, int other, ObjectId otherId);

    // Queries.
    bool accepts(int slot, const QueryFilter& filter) const;
    // Colliders overlapping a sphere, with the distance from its centre to the nearest touching point.
    void overlapping(const Vec3& center, float radius, const QueryFilter& filter,
                     std::vector<std::pair<int, float>>& out,
                     bool firstOnly = false);
    // Kept between overlapSphere calls so that a query made every frame (a
    // planet's pull) finds its room already there.
    std::vector<std::pair<int, float>> overlapScratch;
};

}  // namespace vk
