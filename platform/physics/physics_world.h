// PhysicsWorld: the simulation of one engine's scene, on the rigid-body
// library underneath. It is a service of its engine (Engine::service), made
// on first use (a collider or body enabled in the scene, or a query) and
// deleted with the engine after the scene has been cleared; it steps inside
// that engine's frame (PhysicsStep hook) and hands out trigger and collision
// callbacks after the step (Contacts hook), gathered during it.
//
// Colliders and bodies join and leave through their onEnable/onDisable; the
// world applies such changes at the start of the next step (or of the next
// query outside the callbacks), never inside a callback.
//
// A collider that leaves the world (disabled, deactivated, destroyed) ends
// its contacts and overlaps: the collider that stays gets one exit callback
// at the next dispatch, as long as the one that left still exists; a
// destroyed collider is gone by then, so pairs with it end without any
// callback. Nothing is ever sent for a collider after it has left.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace vk {

class Collider;
class Engine;
class Rigidbody;
class Scene;
struct PhysicsWorldImpl;

// Colliders a query leaves out, held by value: a filter built from a
// temporary list (`{mask, true, {a, b}}`, a vector returned by a call) keeps
// its own copy, so it never points at storage that is gone. A few entries
// (a shooter's own colliders) live inline, without allocating.
class SkipSet {
public:
    static constexpr size_t kInline = 4;

    SkipSet() = default;
    SkipSet(std::initializer_list<Collider*> list) {
        for (Collider* c : list) add(c);
    }
    // Any list of colliders: an array, a vector, a span.
    template <class List>
        requires(!std::same_as<std::remove_cvref_t<List>, SkipSet>) && requires(const List& l) {
            { *std::begin(l) } -> std::convertible_to<Collider*>;
            std::end(l);
        }
    SkipSet(const List& list) {
        for (auto it = std::begin(list); it != std::end(list); ++it) add(*it);
    }

    SkipSet(const SkipSet&) = default;
    SkipSet& operator=(const SkipSet&) = default;
    // A moved-from set is empty (its count must not outlive its storage).
    SkipSet(SkipSet&& o) noexcept : inline_(o.inline_), spilled_(std::move(o.spilled_)), size_(o.size_) { o.clear(); }
    SkipSet& operator=(SkipSet&& o) noexcept {
        inline_ = o.inline_;
        spilled_ = std::move(o.spilled_);
        size_ = o.size_;
        o.clear();
        return *this;
    }

    void add(Collider* c) {
        if (size_ < kInline) {
            inline_[size_++] = c;
            return;
        }
        if (size_ == kInline) spilled_.assign(inline_.begin(), inline_.end());
        spilled_.push_back(c);
        ++size_;
    }
    void clear() {
        size_ = 0;
        spilled_.clear();
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Collider* const* begin() const { return size_ <= kInline ? inline_.data() : spilled_.data(); }
    Collider* const* end() const { return begin() + size_; }

private:
    std::array<Collider*, kInline> inline_{};
    std::vector<Collider*> spilled_;  // all entries once there are more than kInline
    size_t size_ = 0;
};

// Which colliders a query looks at.
struct QueryFilter {
    uint32_t layerMask = layers::kDefaultQueryMask;
    bool hitTriggers = true;
    // Colliders to leave out (a shooter's own colliders, say).
    SkipSet skip = {};
    // Only colliders attached to a Rigidbody: static scenery is passed over
    // before any exact test (a planet's pull asks this every frame).
    bool bodiesOnly = false;
    // Asked of each collider that passes the rest of the filter, before any
    // exact test: what it turns down is left out as if it were not there (a
    // bullet's sweep looks at hitboxes and obstacles only, not at the planet
    // it flies over). The colliders it keeps get the same hits in the same
    // order as without it.
    bool (*keep)(const Collider&) = nullptr;
};

class PhysicsWorld {
public:
    // The world of the current engine, made if needed.
    static PhysicsWorld& current();
    // The world of `scene`'s engine, made if needed.
    static PhysicsWorld* of(Scene& scene);
    // The world of `scene`'s engine if it has one; never makes one.
    static PhysicsWorld* find(const Scene& scene);

    // Made by Engine::service, or by a test that hands it to setService.
    // Its colliders and bodies forget it when it goes.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The collision matrix: all layer pairs collide until told otherwise.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // Symmetric; in force until undone or either collider is destroyed.
    // Takes effect at the next step; contacts between the two are dropped.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool getIgnoreCollision(const Collider& a, const Collider& b) const;

    // Nearest hit along the ray within maxDistance.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 const QueryFilter& filter = {});
    // One hit per collider, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       const QueryFilter& filter = {});
    // The same into the caller's list (emptied first), which keeps its room
    // from one call to the next.
    void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                    std::vector<RaycastHit>& out);
    // A sphere swept along the direction. A collider that already overlaps
    // the sphere at the origin is reported with distance 0, point = origin
    // and the normal against the direction.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                    const QueryFilter& filter = {});
    std::vector<RaycastHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, const QueryFilter& filter = {});
    // The same into the caller's list (emptied first), which keeps its room
    // from one call to the next.
    void sphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                       const QueryFilter& filter, std::vector<RaycastHit>& out);
    // Colliders touching or inside the sphere, nearest first (by the distance
    // from the centre to the nearest point where they touch the sphere).
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {});
    // The same into the caller's list (emptied first).
    void overlapSphere(const Vec3& center, float radius, const QueryFilter& filter, std::vector<Collider*>& out);
    bool checkSphere(const Vec3& center, float radius, const QueryFilter& filter = {});
    // What checkSphere finds: a collider touching or inside the sphere (the
    // first one found), or none.
    Collider* firstOverlap(const Vec3& center, float radius, const QueryFilter& filter = {});
    // A mark of a collider that stands on its own (no body carries it) and
    // is in the world: it changes whenever anything a query could see of it
    // changes (its place, shape, layer, trigger flag, being in the world).
    // 0 for any other collider, whose place the steps may change unasked.
    // A query repeated while the mark holds meets it as it did before.
    uint64_t steadyStamp(const Collider& c);

    // One fixed step (what the PhysicsStep hook runs), then the callbacks it
    // gathered (the Contacts hook). Public for tools and benchmarks.
    void step(float seconds);
    void dispatchContacts();

    // Used by the components.
    void colliderChanged(Collider& c);
    void colliderLeft(Collider& c);
    void colliderMaterialChanged(Collider& c);
    void colliderDestroyed(Collider& c);
    void bodyChanged(Rigidbody& rb);
    void bodyLeft(Rigidbody& rb);
    void bodyDestroyed(Rigidbody& rb);
    bool bodyVelocity(const Rigidbody& rb, Vec3& v, Vec3& w) const;
    void setBodyVelocity(Rigidbody& rb, const Vec3* v, const Vec3* w);
    bool bodyPose(const Rigidbody& rb, Vec3& p, Quat& q) const;
    void setBodyPose(Rigidbody& rb, const Vec3* p, const Quat* q);
    bool bodySleeping(const Rigidbody& rb) const;
    void setBodySleeping(Rigidbody& rb, bool sleeping);
    Rigidbody* attachedBody(const Collider& c) const;

    PhysicsWorldImpl& impl() { return *impl_; }

private:
    Engine* engine_;
    std::unique_ptr<PhysicsWorldImpl> impl_;
    int stepHook_ = 0;
    int contactsHook_ = 0;
};

}  // namespace vk
