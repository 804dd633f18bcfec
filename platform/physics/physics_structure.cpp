// How colliders and bodies become objects of the library's world: slots,
// the structure pass that applies joins, leaves and shape changes, and the
// filters that keep layers and ignored pairs apart.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace vk {

namespace {

// Sleeping: far below the library's defaults, so that a slowly rolling ball
// keeps rolling; a body at rest still goes to sleep after two seconds.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

// The library's callbacks below are plain function pointers with no context argument, so they find
// their world through this pointer. While it is null they change nothing: childPairAllowed lets
// the pair through and combineMaterials leaves the contact as it is.
PhysicsWorldImpl* gStepping = nullptr;

// Once set on the pair cache this replaces the library's own group and mask test, so the
// DefaultFilter and AllFilter values passed when objects are added decide nothing.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorldImpl& w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return w_.objectsMayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorldImpl& w_;
};

// Children of a body's compound shape can sit on other layers than their
// siblings and be ignored pairwise, so pairs are filtered child by child too.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    if (!gStepping) return true;
    int sa = a->getUserIndex(), sb = b->getUserIndex();
    // Collider shapes carry their slot as user index, set in buildShape. A shape without one keeps
    // the library's default of -1, and such a pair is let through.
    if (sa < 0 || sb < 0) return true;
    return gStepping->pairAllowed(sa, sb);
}

// Finds the collider slot behind one side of a contact. A collider with its own object, or a body
// with a single unshifted shape, has the slot on the object. A compound body has -1 there, so the
// child shape is asked next, and the child index is the last resort.
int slotOfWrapper(const PhysicsWorldImpl& w, const btCollisionObjectWrapper* wrap, int index) {
    const btCollisionObject* obj = wrap->getCollisionObject();
    if (obj->getUserIndex() >= 0) return obj->getUserIndex();
    int s = wrap->getCollisionShape()->getUserIndex();
    return s >= 0 ? s : w.colliderOfObject(obj, index);
}

// Materials are per collider, also inside a compound shape, so friction and
// bounce are combined per new contact point.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // The library calls this only for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which
    // addOwnObject and rebuildBody both set. An early return leaves the friction and bounce the
    // library worked out itself.
    if (!gStepping) return false;
    int a = slotOfWrapper(*gStepping, w0, index0), b = slotOfWrapper(*gStepping, w1, index1);
    auto n = static_cast<int>(gStepping->colliders.size());
    if (a < 0 || b < 0 || a >= n || b >= n) return false;
    const PhysicMaterial& ma = gStepping->colliders[static_cast<size_t>(a)].material;
    const PhysicMaterial& mb = gStepping->colliders[static_cast<size_t>(b)].material;
    cp.m_combinedFriction = physics::combinedFriction(ma, mb);
    cp.m_combinedRestitution = physics::combinedBounciness(ma, mb);
    return true;
}

// These pointers are global to the library and thus shared by worlds. Each world's constructor
// sets them again to the same functions, so the order in which worlds are created does not matter.
void installGlobalCallbacks() {
    gCompoundChildShapePairCallback = childPairAllowed;
    gCompoundCompoundChildShapePairCallback = childPairAllowed;
    gContactAddedCallback = combineMaterials;
}

// Scale is left out on purpose of this pose: buildShape works it into the shape's dimensions or
// vertices instead.
btTransform poseOf(const Transform& t) {
    return btTransform(toBt(glm::normalize(t.rotation())), toBt(t.position()));
}

// The offset must be shorter than 1e-5, since the squared length is compared with 1e-10. The
// absolute value of w is taken because q and -q are the same rotation, so w near -1 also means no
// turn.
bool nearlyIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-10f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

}  // namespace

PhysicsWorldImpl* steppingWorld() { return gStepping; }
void setSteppingWorld(PhysicsWorldImpl* w) { gStepping = w; }

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
    installGlobalCallbacks();
    // One row of 32 bits per layer, with all bits set so that layers meet until told otherwise.
    // pairAllowed reads only the first collider's row, so a change has to be made in both rows to
    // hold whichever way round a pair arrives.
    layerMatrix.fill(0xffffffffu);
    world.setGravity(toBt(gravity));
    // The cache keeps a raw pointer to the filter, which this object owns. It is installed before
    // the first object is added, so no pair is formed under the library's default rule.
    filter = std::make_unique<LayerFilter>(*this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    if (gStepping == this) gStepping = nullptr;
    // Objects are taken out of the world before the records that own them are destroyed, since the
    // world holds raw pointers. Removing a body also hands its last velocity back to its
    // Rigidbody.
    for (BodyRec& b : bodies) removeBodyObject(b);
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i].object) world.removeCollisionObject(colliders[i].object.get());
}

// Gives the collider's slot, assigning one on first use, or -1 if it belongs to another world. A
// new slot can make the colliders array grow and move, so references to its records must not be
// kept across this call.
int PhysicsWorldImpl::colliderSlot(Collider& c) {
    if (c.world_ && c.world_ != &owner) return -1;
    if (c.slot_ >= 0) return c.slot_;
    int slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back();
        // pairFilters runs parallel to colliders and is indexed by the same slot, so both must
        // grow together.
        pairFilters.emplace_back();
    }
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r = ColliderRec{};
    r.used = true;
    r.id = c.id();
    r.collider = &c;
    c.slot_ = slot;
    c.world_ = &owner;
    return slot;
}

// Works as colliderSlot does, for bodies: released slots are reused first, and growing the array
// invalidates references to body records.
int PhysicsWorldImpl::bodySlot(Rigidbody& rb) {
    if (rb.world_ && rb.world_ != &owner) return -1;
    if (rb.slot_ >= 0) return rb.slot_;
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    b = BodyRec{};
    b.used = true;
    b.id = rb.id();
    b.rigidbody = &rb;
    rb.slot_ = slot;
    rb.world_ = &owner;
    return slot;
}

// The cast is unchecked, so the id must be one that was taken from a collider.
Collider* PhysicsWorldImpl::resolveCollider(ObjectId id) { return static_cast<Collider*>(Object::resolve(id)); }

void PhysicsWorldImpl::markCollider(int slot) {
    touchCollider(slot);
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    // The flag keeps a slot from being queued again while it waits for the next flush, however
    // many changes are made to it.
    if (r.dirty) return;
    r.dirty = true;
    dirtyColliders.push_back(slot);
}

void PhysicsWorldImpl::markBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(slot);
}

// During a step or a callback the changes stay queued for a later flush, because removing objects
// at that point would pull them from under the library while it is working on them.
void PhysicsWorldImpl::flushIfAllowed() {
    if (!dispatching && !stepping) flush();
}

// Works in passes: bodies join or leave, colliders are detached and attached again, then bodies
// whose parts changed are rebuilt, and last the pair rules are applied. A body that has ten
// colliders changed at once is therefore rebuilt once, not ten times.
void PhysicsWorldImpl::flush() {
    if (dirtyColliders.empty() && dirtyBodies.empty() && refilter.empty() && refilterPairs.empty()) return;
    // Bodies first: one that joins or leaves changes who owns the colliders below it.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        int slot = dirtyBodies[i];
        BodyRec& b = bodies[static_cast<size_t>(slot)];
        if (!b.used) continue;
        Rigidbody* rb = bodyAt(slot);
        bool want = rb && rb->isActiveAndEnabled();
        // The dirty flag is left set here. It is cleared in the last body pass, so a body marked
        // again by its colliders in between is not queued a second time.
        if (b.live == want) continue;
        if (!want) {
            removeBodyObject(b);
            for (int m : b.members) {
                // With the owner cleared here, detachCollider later treats the collider as a loose
                // one and does not reach into this body's lists. The mark then has it attached
                // again, to a body higher up or as a static collider.
                colliders[static_cast<size_t>(m)].body = -1;
                colliders[static_cast<size_t>(m)].childIndex = -1;
                markCollider(m);
            }
            for (int t : b.triggers) {
                // This runs while the record still names its body, so removeOwnObject knows not to
                // search ownObjects, which holds loose colliders only.
                removeOwnObject(t);
                colliders[static_cast<size_t>(t)].body = -1;
                markCollider(t);
            }
            b.members.clear();
            b.triggers.clear();
            b.live = false;
            std::erase(liveBodies, slot);
        } else {
            // Must be set before the collider pass, because attachCollider considers live bodies
            // only. Colliders under a nearer body are marked as well, but they find that nearer
            // body again.
            b.live = true;
            liveBodies.push_back(slot);
            for (Collider* c : rb->getComponentsInChildren<Collider>()) {
                int cs = colliderSlot(*c);
                if (cs >= 0 && c->isActiveAndEnabled()) markCollider(cs);
            }
        }
    }
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        int slot = dirtyColliders[i];
        ColliderRec& r = colliders[static_cast<size_t>(slot)];
        // A slot released and reused between two flushes can stand in the list twice. The first
        // visit clears the flag and the second is skipped here.
        if (!r.used || !r.dirty) continue;
        r.dirty = false;
        // Detaching comes first even for a collider that stays, since buildShape appends to the
        // mesh arrays and expects them empty.
        detachCollider(slot);
        Collider* c = colliderAt(slot);
        if (c && c->isActiveAndEnabled()) {
            attachCollider(slot);
        } else {
            // detachCollider leaves the live flag alone, so it still tells whether the collider
            // was in the world before this flush. Only then are there touching pairs to end.
            if (colliders[static_cast<size_t>(slot)].live) forgetPairs(slot);
            colliders[static_cast<size_t>(slot)].live = false;
        }
    }
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        int slot = dirtyBodies[i];
        BodyRec& b = bodies[static_cast<size_t>(slot)];
        if (!b.used || !b.dirty) continue;
        b.dirty = false;
        if (b.live) rebuildBody(slot);
    }
    dirtyColliders.clear();
    dirtyBodies.clear();
    // Comes last because it looks up the world objects by slot, and those may just have been
    // replaced.
    applyRefilter();
}

// The slot is worked out from the record's address, so b must be an element of bodies and not a
// copy. The velocity kept in the Rigidbody is what rebuildBody starts the next body with.
void PhysicsWorldImpl::stashVelocity(BodyRec& b) {
    if (!b.body) return;
    if (Rigidbody* rb = bodyAt(static_cast<int>(&b - bodies.data()))) {
        rb->velocity_ = toVec(b.body->getLinearVelocity());
        rb->angularVelocity_ = toVec(b.body->getAngularVelocity());
    }
}

void PhysicsWorldImpl::removeBodyObject(BodyRec& b) {
    if (!b.body) return;
    stashVelocity(b);
    world.removeRigidBody(b.body.get());
    // The body goes before the compound or empty shape it points to. A single collider's shape
    // belongs to the collider record and is left in place.
    b.body.reset();
    b.compound.reset();
    b.empty.reset();
}

void PhysicsWorldImpl::detachCollider(int slot) {
    touchCollider(slot);
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.body >= 0) {
        BodyRec& b = bodies[static_cast<size_t>(r.body)];
        if (r.object) {
            removeOwnObject(slot);
            std::erase(b.triggers, slot);
        } else {
            // The compound holds the shape: take the body out before the shape goes.
            std::erase(b.members, slot);
            removeBodyObject(b);
            // The body is now out of the world and comes back only when flush reaches its last
            // body pass, so a detach outside flush has to be followed by one.
            markBody(r.body);
        }
        r.body = -1;
    } else if (r.object) {
        removeOwnObject(slot);
    }
    r.childIndex = -1;
    // Order matters: the mesh shape points to the index array, which in turn points into the two
    // vectors. Each is let go before the thing it refers to.
    r.shape.reset();
    r.meshArray.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
}

// Builds the shape with the scale worked in, or returns false and leaves r.shape empty. Sphere,
// box and capsule use the absolute scale. Meshes use the signed one, so that a negative scale
// mirrors their vertices.
bool PhysicsWorldImpl::buildShape(ColliderRec& r, Collider& c, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    switch (c.kind()) {
        case Collider::Kind::Sphere: {
            auto& sc = static_cast<SphereCollider&>(c);
            r.shape = std::make_unique<btSphereShape>(sc.radius() * std::max({s.x, s.y, s.z}));
            break;
        }
        case Collider::Kind::Box: {
            auto& bc = static_cast<BoxCollider&>(c);
            Vec3 half = bc.size() * 0.5f * s;
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // The library pads boxes by a margin; keep it inside small boxes.
            box->setMargin(std::min<btScalar>(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            r.shape = std::move(box);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cc = static_cast<CapsuleCollider&>(c);
            int axis = cc.direction();
            // The radius follows the larger of the two scales across the axis. With radius 0.5,
            // height 2, direction 1 and scale (1, 2, 3), the radius becomes 1.5, the height 4 and
            // the straight part 1. The library wants that part without the caps. A height below
            // two radii is raised to it, which gives a sphere.
            float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float radius = cc.radius() * across;
            float height = std::max(cc.height() * s[axis], 2.0f * radius);
            float straight = height - 2.0f * radius;
            if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            else if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, straight);
            else r.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            const auto& mesh = mc.mesh();
            if (!mesh) return false;
            auto nv = static_cast<uint32_t>(mesh->vertices.size());
            // Leftover indices that do not make a full triangle are ignored, and triangles that
            // name a missing vertex are dropped, since the library reads vertices through these
            // indices without checking them.
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
                if (a >= nv || b >= nv || d >= nv) continue;
                r.meshIndices.insert(r.meshIndices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
            }
            if (r.meshIndices.empty()) {
                log::warn("MeshCollider: '{}' has no usable triangles", c.gameObject().name);
                return false;
            }
            for (const Vec3& v : mesh->vertices) {
                // Centre and scale go into the vertices here, which is why attachCollider gives
                // meshes a zero offset. Unused vertices are kept too, so that the indices still
                // match.
                Vec3 p = (v + c.center()) * scale;
                r.meshVertices.insert(r.meshVertices.end(), {p.x, p.y, p.z});
            }
            // The array does not copy: it points into meshIndices and meshVertices, which must not
            // change while the shape exists. Moving the record is fine, as a moved vector keeps
            // its buffer.
            r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(nv), r.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            break;
        }
    }
    // The slot comes from the record's position, so r must be an element of colliders.
    // childPairAllowed and slotOfWrapper read it back from the shape.
    r.shape->setUserIndex(static_cast<int>(&r - colliders.data()));
    return true;
}

// Expects a slot that has just been detached. The early returns leave it not live, with no object
// and no body. Otherwise it ends as a solid part of a body, a trigger riding on one, or a static
// collider of its own.
void PhysicsWorldImpl::attachCollider(int slot) {
    touchCollider(slot);
    Collider* c = colliderAt(slot);
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r.live = false;
    if (!c) return;
    int owner = -1;
    // The search starts at the collider's own object and goes up, so the nearest live body wins.
    // Bodies that are disabled or belong to another world are passed over.
    for (GameObject* g = &c->gameObject(); g && owner < 0; g = g->parentObject()) {
        for (Rigidbody* rb : g->getComponents<Rigidbody>()) {
            if (rb->slot_ >= 0 && rb->world_ == &this->owner && bodies[static_cast<size_t>(rb->slot_)].live) {
                owner = rb->slot_;
                break;
            }
        }
    }
    r.layer = c->gameObject().layer();
    r.parent = c->transform().parent() ? c->transform().parent()->id() : ObjectId{};
    r.trigger = c->isTrigger();
    // Copies the layer and trigger flag set just above, so it has to come after them and before
    // the object is added and the filter asks.
    updatePairFilter(slot);
    r.material = c->material();
    const Transform& t = c->transform();
    Vec3 scale = t.lossyScale();
    // A trigger mesh may sit under a body because it gets an object of its own and is not made
    // part of the body's moving shape.
    if (owner >= 0 && c->kind() == Collider::Kind::Mesh && !r.trigger) {
        log::warn("MeshCollider: '{}' is under a rigid body; a triangle mesh only works as a static collider",
                  c->gameObject().name);
        return;
    }
    if (!buildShape(r, *c, scale)) return;
    btTransform offset(btQuaternion::getIdentity(),
                       c->kind() == Collider::Kind::Mesh ? btVector3(0, 0, 0) : toBt(c->center() * scale));
    if (owner >= 0) {
        BodyRec& b = bodies[static_cast<size_t>(owner)];
        Rigidbody* rb = bodyAt(owner);
        btTransform bodyPose(toBt(glm::normalize(rb->transform().rotation())), toBt(rb->transform().position()));
        // Place of the shape as seen from the body. Without rotation or scale, a body at x = 2 and
        // a collider at x = 5 with its centre at 1 give a local x of 4.
        r.local = bodyPose.inverse() * poseOf(t) * offset;
        r.body = owner;
        if (r.trigger) {
            b.triggers.push_back(slot);
            addOwnObject(slot, *c, owner);
        } else {
            b.members.push_back(slot);
            // A solid part changes the body's shape and mass distribution, so the body is taken
            // out and marked for a rebuild instead of being changed in place.
            removeBodyObject(b);
            markBody(owner);
        }
    } else {
        r.local = offset;
        addOwnObject(slot, *c, -1);
        r.lastPos = t.position();
        r.lastRot = t.rotation();
        r.lastScale = scale;
    }
    r.live = true;
}

void PhysicsWorldImpl::addOwnObject(int slot, Collider& c, int body) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body >= 0) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // The object follows its body by having its pose set from outside, so it must not fall
        // asleep and stop being tested.
        o.setActivationState(DISABLE_DEACTIVATION);
        const BodyRec& b = bodies[static_cast<size_t>(body)];
        // The simulated pose is preferred while the body exists. In a flush the body may be out
        // waiting for its rebuild. The Transform then serves until syncRiders sets the pose.
        if (b.body) o.setWorldTransform(b.body->getWorldTransform() * r.local);
        else if (Rigidbody* rb = bodyAt(body)) o.setWorldTransform(poseOf(rb->transform()) * r.local);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setWorldTransform(poseOf(c.transform()) * r.local);
    }
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Collider slot in the first index, body slot or -1 in the second: objectsMayCollide depends
    // on both. They and the flags are set before the object is added, since adding it can already
    // make the broadphase ask the filter.
    o.setUserIndex(slot);
    o.setUserIndex2(body);
    o.setUserPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(c.id().packed())));
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (body < 0) ownObjects.push_back(slot);
}

void PhysicsWorldImpl::removeOwnObject(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.object) return;
    world.removeCollisionObject(r.object.get());
    r.object.reset();
    if (r.body < 0) {
        // The last entry takes the place of the removed one, so ownObjects has no lasting order.
        auto it = std::find(ownObjects.begin(), ownObjects.end(), slot);
        if (it != ownObjects.end()) {
            *it = ownObjects.back();
            ownObjects.pop_back();
        }
    }
}

void PhysicsWorldImpl::rebuildBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    Rigidbody* rb = bodyAt(slot);
    // Also saves the old body's velocity into the Rigidbody, from where it is read again further
    // down.
    removeBodyObject(b);
    if (!rb) return;
    std::erase_if(b.members, [&](int m) { return !colliders[static_cast<size_t>(m)].shape; });

    float mass = rb->mass();
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    int single = -1;
    // One collider sitting exactly on the body needs no compound: its shape is used directly and
    // the body carries its slot. A shifted or turned one still needs the compound to hold its
    // offset.
    if (b.members.size() == 1 && nearlyIdentity(colliders[static_cast<size_t>(b.members[0])].local)) {
        single = b.members[0];
        shape = colliders[static_cast<size_t>(single)].shape.get();
        shape->calculateLocalInertia(mass, inertia);
        colliders[static_cast<size_t>(single)].childIndex = -1;
    } else if (b.members.empty()) {
        b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
        // A body without colliders still has to turn, and the library reads zero inertia as one
        // that cannot be turned at all.
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    } else {
        // Mass shared evenly by the children, each about its own place in the body.
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        btScalar share = mass / static_cast<btScalar>(b.members.size());
        for (size_t i = 0; i < b.members.size(); ++i) {
            ColliderRec& m = colliders[static_cast<size_t>(b.members[i])];
            b.compound->addChildShape(m.local, m.shape.get());
            m.childIndex = static_cast<int>(i);
            btVector3 own;
            m.shape->calculateLocalInertia(share, own);
            btVector3 d = m.local.getOrigin();
            // The parallel axis rule, added to the diagonal only: with mass 2 and two children,
            // one at x = 3 adds 1 * 9 to y and z and nothing to x. The body's origin is its centre
            // of mass, as the children are not shifted around it.
            inertia += own + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                               d.x() * d.x() + d.y() * d.y());
        }
        shape = b.compound.get();
    }

    b.kinematic = rb->isKinematic();
    // Zero mass tells the library that forces and contacts do not move the body.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : mass, nullptr, shape,
                                                  b.kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    const Transform& t = rb->transform();
    body.setWorldTransform(poseOf(t));
    // Without this the earlier pose would still be the one from construction, and the library
    // would derive a kinematic body's velocity from the jump between the two.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setCollisionFlags(flags);
    b.gravityOn = rb->useGravity;
    body.setFlags(b.gravityOn ? 0 : BT_DISABLE_WORLD_GRAVITY);
    RigidbodyConstraints c = rb->constraints();
    body.setLinearFactor(btVector3(any(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   any(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   any(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(any(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    any(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    any(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    // The slot of a single collider, or -1 for a compound or empty body, which makes
    // objectsMayCollide go through the members instead.
    body.setUserIndex(single);
    body.setUserIndex2(slot);
    ObjectId owner = single >= 0 ? colliders[static_cast<size_t>(single)].id : b.id;
    body.setUserPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(owner.packed())));
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Has to follow addRigidBody, which may write the world's gravity over the body's own.
    if (b.gravityOn && !b.kinematic) body.setGravity(toBt(gravity));
    else body.setGravity(btVector3(0, 0, 0));
    if (!b.kinematic) {
        // The factors limit what forces do, not a velocity that is already there, so the saved
        // velocity is cut on frozen axes here.
        body.setLinearVelocity(toBt(rb->velocity_) * body.getLinearFactor());
        body.setAngularVelocity(toBt(rb->angularVelocity_) * body.getAngularFactor());
    }
    b.writtenPos = t.parent() ? t.position() : t.localPosition();
    b.writtenRot = t.parent() ? t.rotation() : t.localRotation();
    // Triggers attached earlier in the flush took their pose from the Transform, because this body
    // did not exist yet.
    syncRiders(b);
}

// Triggers are separate objects in the library's world and do not move with the body by
// themselves, so their poses are derived from it here.
void PhysicsWorldImpl::syncRiders(const BodyRec& b) {
    if (!b.body) return;
    const btTransform& pose = b.body->getWorldTransform();
    for (int t : b.triggers) {
        ColliderRec& r = colliders[static_cast<size_t>(t)];
        if (r.object) r.object->setWorldTransform(pose * r.local);
    }
}

void PhysicsWorldImpl::readdObject(btCollisionObject* obj) {
    if (auto* body = btRigidBody::upcast(obj)) {
        // Kept across the removal because addRigidBody can set the world's gravity on the body.
        btVector3 g = body->getGravity();
        world.removeRigidBody(body);
        world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        body->setGravity(g);
        if (!body->isKinematicObject()) body->activate();
    } else {
        world.removeCollisionObject(obj);
        world.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

// Gives the object that stands for a collider in the world. Solid parts of a body share the body's
// object, so different slots can give the same pointer. Null means a slot out of range, not live,
// or with nothing in the broadphase at present.
btCollisionObject* PhysicsWorldImpl::worldObjectOf(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= colliders.size()) return nullptr;
    const ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.used || !r.live) return nullptr;
    btCollisionObject* o = r.object ? r.object.get() : r.body >= 0 ? bodies[static_cast<size_t>(r.body)].body.get() : nullptr;
    return o && o->getBroadphaseHandle() ? o : nullptr;
}

// Both objects must be in the broadphase, which worldObjectOf has checked for the caller. An
// existing pair is cleaned or dropped, a missing one is added if the boxes overlap, and objects
// that are apart are left alone.
void PhysicsWorldImpl::refilterPair(btCollisionObject* a, btCollisionObject* b) {
    btBroadphaseProxy* pa = a->getBroadphaseHandle();
    btBroadphaseProxy* pb = b->getBroadphaseHandle();
    btOverlappingPairCache* cache = world.getPairCache();
    if (btBroadphasePair* pair = cache->findPair(pa, pb)) {
        // Still worth a look (other children of a compound may meet): its
        // contacts are rebuilt under the new rule at the next step.
        if (objectsMayCollide(a, b))
            cache->cleanOverlappingPair(*pair, &dispatcher);
        else
            cache->removeOverlappingPair(pa, pb, &dispatcher);
    } else if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
        // The cache asks the layer filter itself before it takes the pair.
        cache->addOverlappingPair(pa, pb);
    } else {
        // Apart: the broadphase asks the rule when they meet, and nothing
        // about either has changed that would need them awake.
        return;
    }
    // A sleeping body would not notice that its support has gone or that something now blocks it.
    for (btCollisionObject* o : {a, b})
        if (!o->isStaticOrKinematicObject()) o->activate();
}

void PhysicsWorldImpl::applyRefilter() {
    if (refilter.empty() && refilterPairs.empty()) return;
    // Taking an object out and back in drops its contacts and has the
    // broadphase find its pairs again under the current rules.
    std::vector<btCollisionObject*> objs;
    // Several slots can lead to one body, which should be put back once. The set also lets the
    // pair pass skip these objects, whose pairs have already been found anew.
    std::unordered_set<btCollisionObject*> readded;
    for (int slot : refilter)
        if (btCollisionObject* o = worldObjectOf(slot); o && readded.insert(o).second) objs.push_back(o);
    refilter.clear();
    for (btCollisionObject* o : objs) readdObject(o);
    // A rule between two colliders touches one pair only: that pair alone is
    // dropped, rebuilt or found, which keeps a new bullet's dozens of ignore
    // rules from re-adding every body they name (and every pair of those).
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> pairs;
    for (const auto& [sa, sb] : refilterPairs) {
        btCollisionObject* a = worldObjectOf(sa);
        btCollisionObject* b = worldObjectOf(sb);
        if (!a || !b || a == b || readded.count(a) || readded.count(b)) continue;
        // Ordered by address so that (a, b) and (b, a) become the same entry. Rules between many
        // children of two bodies then lead to one refilter.
        pairs.emplace_back(std::min(a, b), std::max(a, b));
    }
    refilterPairs.clear();
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (const auto& [a, b] : pairs) refilterPair(a, b);
}

// Drops the remembered touches of a collider that leaves and queues an Exit for the other side,
// marked onlyA. No Exit is queued if the partner is gone too, or if events still holds an Enter
// for the same pair.
void PhysicsWorldImpl::forgetPairs(int slot) {
    auto pendingEnter = [&](uint64_t key) {
        for (const PairEvent& e : events)
            if (e.phase == PairEvent::Enter && pairKey(e.a, e.b) == key) return true;
        return false;
    };
    std::erase_if(previous, [&](const TouchingPair& t) {
        if (t.a != slot && t.b != slot) return false;
        int other = t.a == slot ? t.b : t.a;
        const ColliderRec& o = colliders[static_cast<size_t>(other)];
        if (o.used && o.live && !pendingEnter(t.key)) {
            PairEvent e{};
            e.phase = PairEvent::Exit;
            e.trigger = t.trigger;
            e.a = other;
            e.b = slot;
            e.idA = o.id;
            e.idB = colliders[static_cast<size_t>(slot)].id;
            e.onlyA = true;
            owedExits.push_back(e);
        }
        return true;
    });
}

void PhysicsWorldImpl::releaseCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    // Must run before the record is wiped, as it reads the id and the touching pairs. It leaves
    // nothing in previous that names this slot, which the next collider may take over.
    if (r.live) forgetPairs(slot);
    // A destroyed collider has nothing left to name in a callback.
    std::erase_if(owedExits, [slot](const PairEvent& e) { return e.b == slot; });
    detachCollider(slot);
    // The other side keeps its entry for this slot: see ColliderRec::ignores.
    for (int other : r.ignores) ignoredPairs.erase(pairKey(slot, other));
    r = ColliderRec{};
    updatePairFilter(slot);
    freeColliders.push_back(slot);
}

// The rule must be in ignoredPairs before this is called, since a purge started here would
// otherwise throw the new entry out.
void PhysicsWorldImpl::listIgnore(int slot, int other) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r.ignores.push_back(other);
    pairFilters[static_cast<size_t>(slot)].listsIgnores = true;
    // The first purge comes at 32 entries. If 20 survive it, the next comes at 2 * 20 + 32 = 72.
    // The limit grows with the list, so the cost of purging stays small per added entry.
    if (r.ignores.size() < 2 * r.ignoresPurgedAt + 32) return;
    // Keep the entries whose rule still stands, once each: the first entry
    // of a slot marks it with this purge's number, so later ones go without
    // sorting the list (a body in a crossfire lists every bullet).
    if (purgeMarks.size() < colliders.size()) purgeMarks.resize(colliders.size(), 0);
    // Zero stands for a slot not marked yet. When the counter wraps round, old marks could match
    // new numbers, so they are cleared and counting starts again at 1.
    if (++purgeNumber == 0) {
        std::fill(purgeMarks.begin(), purgeMarks.end(), 0u);
        purgeNumber = 1;
    }
    std::erase_if(r.ignores, [&](int o) {
        uint32_t& mark = purgeMarks[static_cast<size_t>(o)];
        if (mark == purgeNumber || !ignoredPairs.contains(pairKey(slot, o))) return true;
        mark = purgeNumber;
        return false;
    });
    r.ignoresPurgedAt = r.ignores.size();
}

// Keeps a small copy of what pairAllowed needs for each test. It has to be called again whenever
// the layer or trigger flag in the record changes, or the filter goes on using the old values.
void PhysicsWorldImpl::updatePairFilter(int slot) {
    const ColliderRec& r = colliders[static_cast<size_t>(slot)];
    PairFilter& f = pairFilters[static_cast<size_t>(slot)];
    f.layer = static_cast<uint8_t>(r.layer);
    f.trigger = r.trigger;
    f.listsIgnores = !r.ignores.empty();
}

bool PhysicsWorldImpl::pairAllowed(int a, int b) const {
    const PairFilter& fa = pairFilters[static_cast<size_t>(a)];
    const PairFilter& fb = pairFilters[static_cast<size_t>(b)];
    if ((layerMatrix[fa.layer] & (1u << fb.layer)) == 0) return false;
    // The set is searched only if both sides list ignores, which spares most pairs the lookup. A
    // rule must therefore be listed on both slots to take effect. A flag that is still set after
    // its rules have gone costs just a lookup.
    if (fa.listsIgnores && fb.listsIgnores && ignoredPairs.contains(pairKey(a, b))) return false;
    return true;
}

bool PhysicsWorldImpl::objectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    int ba = a->getUserIndex2(), bb = b->getUserIndex2();
    if (ba < 0 && bb < 0) return false;  // two static colliders
    if (ba >= 0 && ba == bb) return false;  // parts of one body
    int ca = a->getUserIndex(), cb = b->getUserIndex();
    // A compound has no slot of its own and so does not count as a trigger. Triggers are separate
    // objects and are not among its children.
    bool triggerA = ca >= 0 && pairFilters[static_cast<size_t>(ca)].trigger;
    bool triggerB = cb >= 0 && pairFilters[static_cast<size_t>(cb)].trigger;
    // Kinematic and static things only meet through a trigger.
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && !triggerA && !triggerB) return false;
    if (ca >= 0 && cb >= 0) return pairAllowed(ca, cb);
    // A compound body: the pair is worth a look if any two of the children may meet.
    const int* la = ca >= 0 ? &ca : bodies[static_cast<size_t>(ba)].members.data();
    // A side with its own slot is treated as a list of one, so one loop serves the mixed cases
    // too. A body without solid colliders has an empty list and meets nothing.
    size_t na = ca >= 0 ? 1 : bodies[static_cast<size_t>(ba)].members.size();
    const int* lb = cb >= 0 ? &cb : bodies[static_cast<size_t>(bb)].members.data();
    size_t nb = cb >= 0 ? 1 : bodies[static_cast<size_t>(bb)].members.size();
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (pairAllowed(la[i], lb[j])) return true;
    return false;
}


}  // namespace vk
