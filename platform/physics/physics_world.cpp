/*
 * Passes calls from components and game code on to the slot tables and library objects held in
 * PhysicsWorldImpl. A component keeps its slot number, and a negative one means it has no record
 * here. Changes to what exists or how it is attached mark records for the structure pass, while
 * velocity, pose and sleep go straight to the library body if there is one. Rules about who may
 * collide change their table at once and queue the affected pairs to be found again. Two engine
 * hooks drive the rest: the step, then the dispatch of its callbacks.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace vk {

namespace {

// A layer is both a row index and a bit number in layerMatrix, so a value outside the range would
// read past the array or shift too far.
bool validLayer(int layer) { return layer >= 0 && layer < layers::kCount; }

}  // namespace

PhysicsWorld* PhysicsWorld::find(const Scene& scene) { return scene.engine().findService<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::of(Scene& scene) { return &scene.engine().service<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::current() { return Engine::instance().service<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), impl_(std::make_unique<PhysicsWorldImpl>(*this, engine.scene())) {
    // The time is read when the hook runs, not when it is added. Both hooks capture this, so their
    // ids are kept for the destructor to remove them.
    stepHook_ = engine.addHook(FrameHook::PhysicsStep, [this] { step(Time::deltaTime()); });
    contactsHook_ = engine.addHook(FrameHook::Contacts, [this] { dispatchContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_->removeHook(stepHook_);
    engine_->removeHook(contactsHook_);
    // The engine clears its scene before its services go, so normally no
    // collider or body is left; any that is (a world replaced by a test's
    // own) must not call into this one later.
    for (ColliderRec& r : impl_->colliders)
        if (r.used && r.collider) {
            // With no world and slot -1, the component no longer points at a record that is about
            // to be freed along with impl_.
            r.collider->world_ = nullptr;
            r.collider->slot_ = -1;
        }
    for (BodyRec& b : impl_->bodies)
        if (b.used && b.rigidbody) {
            b.rigidbody->world_ = nullptr;
            b.rigidbody->slot_ = -1;
        }
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    // The library's own setGravity passes over sleeping bodies, so they are set and woken here; a
    // body at rest would otherwise keep the old pull.
    for (int slot : impl_->liveBodies) {
        BodyRec& b = impl_->bodies[static_cast<size_t>(slot)];
        if (b.body && b.gravityOn && !b.kinematic) {
            b.body->setGravity(toBt(g));
            b.body->activate();
        }
    }
}

// The matrix is kept symmetric by changing two bits: ignoring layers 3 and 5 clears bit 5 of row 3
// and bit 3 of row 5. For a layer paired with itself both writes hit the same bit.
void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        log::warn("Physics: layer pair ({}, {}) is out of range 0-31", layerA, layerB);
        return;
    }
    auto& m = impl_->layerMatrix;
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    // A cleared bit means the pair is ignored. Asking for the state already in force returns
    // early, so no pairs are queued for nothing.
    bool was = (m[static_cast<size_t>(layerA)] & bitB) == 0;
    if (was == ignore) return;
    if (ignore) {
        m[static_cast<size_t>(layerA)] &= ~bitB;
        m[static_cast<size_t>(layerB)] &= ~bitA;
    } else {
        m[static_cast<size_t>(layerA)] |= bitB;
        m[static_cast<size_t>(layerB)] |= bitA;
    }
    // Pairs already in the broadphase's list were admitted under the old matrix, so live colliders
    // on either layer have theirs found again.
    for (size_t i = 0; i < impl_->colliders.size(); ++i) {
        const ColliderRec& r = impl_->colliders[i];
        if (r.used && r.live && (r.layer == layerA || r.layer == layerB)) impl_->refilter.push_back(static_cast<int>(i));
    }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    if (!validLayer(layerA) || !validLayer(layerB)) return false;
    return (impl_->layerMatrix[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

// The pair's order does not matter: slots 7 and 3 give the same key as 3 and 7, with 3 in the high
// half. A call that changes nothing ends at the failed insert or erase and queues no work.
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    PhysicsWorldImpl& w = *impl_;
    int sa = w.colliderSlot(a), sb = w.colliderSlot(b);
    if (sa < 0 || sb < 0) return;
    uint64_t key = PhysicsWorldImpl::pairKey(sa, sb);
    if (ignore) {
        if (!w.ignoredPairs.insert(key)) return;
        // Each side lists the other so that whichever is released first can take the rule with it.
        // Keys are made of slot numbers, and one left behind would apply to a later collider given
        // the same slot.
        w.listIgnore(sa, sb);
        w.listIgnore(sb, sa);
    } else if (!w.ignoredPairs.erase(key)) {
        return;
    }
    // Only a pair of colliders both in the world can be in the broadphase's
    // list; one that joins later has its pairs found under the rules as they
    // then stand (a new bullet's rules are all set before it joins).
    if (w.worldObjectOf(sa) && w.worldObjectOf(sb)) w.refilterPairs.emplace_back(sa, sb);
}

// Slot numbers mean something only within one world, so colliders of another world are turned away
// before the key is made.
bool PhysicsWorld::getIgnoreCollision(const Collider& a, const Collider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0 || a.world_ != this || b.world_ != this) return false;
    return impl_->ignoredPairs.contains(PhysicsWorldImpl::pairKey(a.slot_, b.slot_));
}

void PhysicsWorld::colliderChanged(Collider& c) {
    int slot = impl_->colliderSlot(c);
    if (slot >= 0) impl_->markCollider(slot);
}

// The record and its slot are kept, so ignore rules outlast a disable and enable; only
// colliderDestroyed gives the slot up.
void PhysicsWorld::colliderLeft(Collider& c) {
    if (c.slot_ < 0) return;
    ColliderRec& r = impl_->colliders[static_cast<size_t>(c.slot_)];
    // Out of callbacks and queries at once; out of the library's world at the next pass.
    if (r.live) impl_->forgetPairs(c.slot_);
    r.live = false;
    impl_->markCollider(c.slot_);
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
    if (c.slot_ < 0) return;
    // Contact points keep the friction they were made with, so the pairs are
    // found again (at the next step) rather than the shape rebuilt.
    impl_->colliders[static_cast<size_t>(c.slot_)].material = c.material();
    impl_->refilter.push_back(c.slot_);
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
    if (c.slot_ < 0) return;
    impl_->releaseCollider(c.slot_);
    c.slot_ = -1;
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    int slot = impl_->bodySlot(rb);
    if (slot >= 0) impl_->markBody(slot);
}

// Leaves live and the library body as they are, unlike colliderLeft, which clears live at once.
void PhysicsWorld::bodyLeft(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    impl_->markBody(rb.slot_);
}

// Colliders can outlive their body, so each is cut loose and marked for the next pass to place
// anew. The library object goes first, while the record still owns it, and the member lists are
// read before the record is reset.
void PhysicsWorld::bodyDestroyed(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    PhysicsWorldImpl& w = *impl_;
    BodyRec& b = w.bodies[static_cast<size_t>(rb.slot_)];
    w.removeBodyObject(b);
    for (int m : b.members) {
        w.colliders[static_cast<size_t>(m)].body = -1;
        w.colliders[static_cast<size_t>(m)].childIndex = -1;
        w.markCollider(m);
    }
    // A riding trigger has a library object of its own rather than a place in the compound shape,
    // so that object is removed separately.
    for (int t : b.triggers) {
        w.removeOwnObject(t);
        w.colliders[static_cast<size_t>(t)].body = -1;
        w.markCollider(t);
    }
    // Must come before the reset, which clears live. Assigning an empty record also frees whatever
    // library objects it still owns, and only then is the slot offered for reuse.
    if (b.live) std::erase(w.liveBodies, rb.slot_);
    b = BodyRec{};
    w.freeBodies.push_back(rb.slot_);
    rb.slot_ = -1;
}

// Returns false and leaves v and w untouched while there is no library body, as before the
// structure pass has built one.
bool PhysicsWorld::bodyVelocity(const Rigidbody& rb, Vec3& v, Vec3& w) const {
    if (rb.slot_ < 0) return false;
    const BodyRec& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    if (!b.body) return false;
    v = toVec(b.body->getLinearVelocity());
    w = toVec(b.body->getAngularVelocity());
    return true;
}

// A null pointer leaves that velocity as it is. Kinematic bodies are skipped, and the body is
// woken because a sleeping one is not moved by the step.
void PhysicsWorld::setBodyVelocity(Rigidbody& rb, const Vec3* v, const Vec3* w) {
    if (rb.slot_ < 0) return;
    BodyRec& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    if (!b.body || b.kinematic) return;
    if (v) b.body->setLinearVelocity(toBt(*v));
    if (w) b.body->setAngularVelocity(toBt(*w));
    b.body->activate();
}

bool PhysicsWorld::bodyPose(const Rigidbody& rb, Vec3& p, Quat& q) const {
    if (rb.slot_ < 0) return false;
    const BodyRec& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    if (!b.body) return false;
    const btTransform& t = b.body->getWorldTransform();
    p = toVec(t.getOrigin());
    q = toQuat(t.getRotation());
    return true;
}

void PhysicsWorld::setBodyPose(Rigidbody& rb, const Vec3* p, const Quat* q) {
    if (rb.slot_ < 0) return;
    BodyRec& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    if (!b.body) return;
    // Starting from the present transform lets a null p or q keep that half of the pose. Kinematic
    // bodies are accepted here, unlike in setBodyVelocity.
    btTransform t = b.body->getWorldTransform();
    if (p) t.setOrigin(toBt(*p));
    if (q) t.setRotation(toBt(glm::normalize(*q)));
    b.body->setWorldTransform(t);
    // The library keeps a second transform for interpolation, which would otherwise still describe
    // the old place.
    b.body->setInterpolationWorldTransform(t);
    b.body->activate();
    const Transform& tr = rb.transform();
    // Recorded from the Transform as it stands, not from p and q; this method does not move the
    // Transform itself. A parented body is recorded in world space, a root by its local values.
    b.writtenPos = tr.parent() ? tr.position() : tr.localPosition();
    b.writtenRot = tr.parent() ? tr.rotation() : tr.localRotation();
    // Members move with the compound shape, but riding triggers are separate objects and have to
    // be brought along.
    impl_->syncRiders(b);
}

bool PhysicsWorld::bodySleeping(const Rigidbody& rb) const {
    if (rb.slot_ < 0) return false;
    const BodyRec& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    return b.body && b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::setBodySleeping(Rigidbody& rb, bool sleeping) {
    if (rb.slot_ < 0) return;
    BodyRec& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    if (!b.body || b.kinematic) return;
    if (sleeping) {
        // Sleeping does not clear velocities by itself, so without this the body would carry on
        // with its old motion when woken.
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setActivationState(ISLAND_SLEEPING);
    } else {
        // Activating also resets the library's idle timer, so the body does not drop straight back
        // to sleep.
        b.body->activate(true);
    }
}

Rigidbody* PhysicsWorld::attachedBody(const Collider& c) const {
    if (c.slot_ < 0) return nullptr;
    // The body index is set by the structure pass, so waiting changes are applied first where that
    // is allowed. The record is looked up only afterwards, since the pass may change it.
    impl_->flushIfAllowed();
    const ColliderRec& r = impl_->colliders[static_cast<size_t>(c.slot_)];
    return r.live && r.body >= 0 ? impl_->bodyAt(r.body) : nullptr;
}

}  // namespace vk
