// One fixed step: transforms into the library's world, our force and drag
// pass, the library's step, poses back into the transforms, and the touching
// pairs turned into enter / stay / exit events for the Contacts hook.
#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace vk {

namespace {

// A solid pair counts as touching within this gap (the solver keeps resting
// bodies hovering about this close); a trigger needs a real overlap.
constexpr btScalar kTouchGap = 0.01f;
constexpr btScalar kTriggerGap = 0.0f;

bool samePose(const Vec3& p, const Quat& q, const Vec3& wp, const Quat& wq, float eps) {
    if (eps == 0.0f) return p == wp && q == wq;
    return glm::all(glm::lessThanEqual(glm::abs(p - wp), Vec3(eps))) && std::abs(glm::dot(q, wq)) >= 1.0f - eps;
}

}  // namespace

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void PhysicsWorld::step(float seconds) {
    PhysicsWorldImpl& w = *impl_;
    if (!(seconds > 0.0f)) return;
    w.syncBefore(seconds);
    w.stepping = true;
    setSteppingWorld(&w);
    w.world.stepSimulation(seconds, 0, seconds);
    setSteppingWorld(nullptr);
    w.stepping = false;
    w.syncAfter();
    w.collectTouches();
}

void PhysicsWorldImpl::syncBefore(float dt) {
    // Static colliders follow their transforms; a new scale means a new shape.
    for (size_t i = 0; i < ownObjects.size(); ++i) {
        int slot = ownObjects[i];
        ColliderRec& r = colliders[static_cast<size_t>(slot)];
        Collider* c = colliderAt(slot);
        if (!c || !r.object) continue;
        const Transform& t = c->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (p == r.lastPos && q == r.lastRot) continue;
        if (t.lossyScale() != r.lastScale) {
            markCollider(slot);
            continue;
        }
        r.lastPos = p;
        r.lastRot = q;
        touchCollider(slot);
        r.object->setWorldTransform(btTransform(toBt(glm::normalize(q)), toBt(p)) * r.local);
    }
    // Through the records' own pointers (as good as resolving their ids, see
    // colliderAt): this runs over every collider every step.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& r = colliders[i];
        if (!r.live || !r.used) continue;
        Collider* c = r.collider;
        if (!c) continue;
        int layer = c->gameObject().layer();
        if (layer != r.layer) {
            r.layer = layer;
            touchCollider(static_cast<int>(i));
            updatePairFilter(static_cast<int>(i));
            refilter.push_back(static_cast<int>(i));
        }
        const Transform* parent = c->transform().parent();
        if ((parent ? parent->id() : ObjectId{}) != r.parent) markCollider(static_cast<int>(i));
    }
    flush();

    for (int slot : liveBodies) {
        BodyRec& b = bodies[static_cast<size_t>(slot)];
        btRigidBody* body = b.body.get();
        if (!body) continue;
        Rigidbody* rb = bodyAt(slot);
        if (!rb) continue;
        const Transform& t = rb->transform();
        bool root = t.parent() == nullptr;
        Vec3 p = root ? t.localPosition() : t.position();
        Quat q = root ? t.localRotation() : t.rotation();
        bool userMoved = !samePose(p, q, b.writtenPos, b.writtenRot, root ? 0.0f : 1e-5f);

        if (b.kinematic) {
            // The library works out the sweep velocity from the last pose to this one.
            btTransform target = body->getWorldTransform();
            if (userMoved) target = btTransform(toBt(glm::normalize(q)), toBt(p));
            bool move = rb->pendingMovePosition_ || rb->pendingMoveRotation_;
            if (rb->pendingMovePosition_) target.setOrigin(toBt(rb->movePosition_));
            if (rb->pendingMoveRotation_) target.setRotation(toBt(rb->moveRotation_));
            rb->pendingMovePosition_ = rb->pendingMoveRotation_ = false;
            body->setWorldTransform(target);
            if (move) {
                rb->transform().setPositionAndRotation(toVec(target.getOrigin()), toQuat(target.getRotation()));
                p = root ? t.localPosition() : t.position();
                q = root ? t.localRotation() : t.rotation();
            }
            b.writtenPos = p;
            b.writtenRot = q;
            b.stepVelocity = toVec(body->getLinearVelocity());
            syncRiders(b);
            continue;
        }

        if (userMoved || rb->pendingMovePosition_ || rb->pendingMoveRotation_) {
            btTransform target = userMoved ? btTransform(toBt(glm::normalize(q)), toBt(p)) : body->getWorldTransform();
            if (rb->pendingMovePosition_) target.setOrigin(toBt(rb->movePosition_));
            if (rb->pendingMoveRotation_) target.setRotation(toBt(rb->moveRotation_));
            rb->pendingMovePosition_ = rb->pendingMoveRotation_ = false;
            body->setWorldTransform(target);
            body->setInterpolationWorldTransform(target);
            body->activate();
            b.writtenPos = p;
            b.writtenRot = q;
            syncRiders(b);
        }
        if (rb->useGravity != b.gravityOn) {
            b.gravityOn = rb->useGravity;
            body->setFlags(b.gravityOn ? 0 : BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(b.gravityOn ? toBt(gravity) : btVector3(0, 0, 0));
            body->activate();
        }
        if (rb->pendingForces_) {
            rb->pendingForces_ = false;
            if (rb->force_ != Vec3(0.0f)) body->applyCentralForce(toBt(rb->force_));
            if (rb->deltaV_ != Vec3(0.0f))
                body->setLinearVelocity(body->getLinearVelocity() + toBt(rb->deltaV_) * body->getLinearFactor());
            rb->force_ = rb->deltaV_ = Vec3(0.0f);
            body->activate();
        }
        if (rb->pendingTorque_) {
            rb->pendingTorque_ = false;
            if (rb->torque_ != Vec3(0.0f)) body->applyTorque(toBt(rb->torque_));
            if (rb->torqueImpulse_ != Vec3(0.0f)) body->applyTorqueImpulse(toBt(rb->torqueImpulse_));
            if (rb->deltaW_ != Vec3(0.0f))
                body->setAngularVelocity(body->getAngularVelocity() + toBt(rb->deltaW_) * body->getAngularFactor());
            rb->torque_ = rb->torqueImpulse_ = rb->deltaW_ = Vec3(0.0f);
            body->activate();
        }
        if (!body->isActive()) {
            b.stepVelocity = toVec(body->getLinearVelocity());
            continue;
        }
        // Our drag, instead of the library's exponential damping.
        btVector3 v = body->getLinearVelocity();
        btVector3 av = body->getAngularVelocity();
        if (rb->drag > 0.0f) v /= 1.0f + dt * rb->drag;
        if (rb->angularDrag > 0.0f) av /= 1.0f + dt * rb->angularDrag;
        btScalar cap = std::max(0.0f, rb->maxAngularVelocity);
        btScalar len2 = av.length2();
        if (len2 > cap * cap) av *= cap / std::sqrt(len2);
        body->setLinearVelocity(v);
        body->setAngularVelocity(av);
        b.stepVelocity = toVec(v);
    }
}

void PhysicsWorldImpl::syncAfter() {
    for (int slot : liveBodies) {
        BodyRec& b = bodies[static_cast<size_t>(slot)];
        btRigidBody* body = b.body.get();
        if (!body || b.kinematic || !body->isActive()) continue;
        Rigidbody* rb = bodyAt(slot);
        if (!rb) continue;
        // The solver may have spun it past the cap again.
        btVector3 av = body->getAngularVelocity();
        btScalar cap = std::max(0.0f, rb->maxAngularVelocity);
        btScalar len2 = av.length2();
        if (len2 > cap * cap) body->setAngularVelocity(av * (cap / std::sqrt(len2)));
        const btTransform& pose = body->getWorldTransform();
        Vec3 p = toVec(pose.getOrigin());
        Quat q = toQuat(pose.getRotation());
        Transform& t = rb->transform();
        if (!t.parent()) {
            t.setLocalPosition(p);
            t.setLocalRotation(q);
            b.writtenPos = t.localPosition();
            b.writtenRot = t.localRotation();
        } else {
            t.setPositionAndRotation(p, q);
            b.writtenPos = t.position();
            b.writtenRot = t.rotation();
        }
        if (!b.triggers.empty()) syncRiders(b);
    }
}

void PhysicsWorldImpl::collectTouches() {
    touches.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        int s0 = colliderOfObject(m->getBody0(), first.m_index0);
        int s1 = colliderOfObject(m->getBody1(), first.m_index1);
        if (s0 < 0 || s1 < 0 || s0 == s1) continue;
        const ColliderRec& r0 = colliders[static_cast<size_t>(s0)];
        const ColliderRec& r1 = colliders[static_cast<size_t>(s1)];
        if (!r0.live || !r1.live) continue;
        bool trigger = r0.trigger || r1.trigger;
        btScalar gap = trigger ? kTriggerGap : kTouchGap;
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= gap;
        if (!touching) continue;
        TouchingPair t;
        t.key = pairKey(s0, s1);
        t.a = std::min(s0, s1);
        t.b = std::max(s0, s1);
        t.trigger = trigger;
        t.manifold = m;
        t.swapped = s0 != t.a;
        touches.push_back(t);
    }
    // The library keeps its manifolds in a steady order, often already ours:
    // checking first saves the sort in most steps.
    auto byKey = [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; };
    if (!std::is_sorted(touches.begin(), touches.end(), byKey)) std::sort(touches.begin(), touches.end(), byKey);
    touches.erase(std::unique(touches.begin(), touches.end(), [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
                  touches.end());

    events.clear();
    auto emit = [&](PairEvent::Phase phase, const TouchingPair& t, bool withManifold) {
        PairEvent e{};
        e.phase = phase;
        e.trigger = t.trigger;
        e.a = t.a;
        e.b = t.b;
        e.idA = colliders[static_cast<size_t>(t.a)].id;
        e.idB = colliders[static_cast<size_t>(t.b)].id;
        e.manifold = withManifold ? t.manifold : nullptr;
        e.swapped = t.swapped;
        events.push_back(e);
    };
    size_t i = 0, j = 0;
    while (i < touches.size() || j < previous.size()) {
        if (j == previous.size() || (i < touches.size() && touches[i].key < previous[j].key)) {
            emit(PairEvent::Enter, touches[i++], true);
        } else if (i == touches.size() || previous[j].key < touches[i].key) {
            emit(PairEvent::Exit, previous[j++], false);
        } else {
            // A pair that turned from solid to trigger (or back) in between ends and starts again.
            if (touches[i].trigger != previous[j].trigger) {
                emit(PairEvent::Exit, previous[j], false);
                emit(PairEvent::Enter, touches[i], true);
            } else {
                emit(PairEvent::Stay, touches[i], true);
            }
            ++i;
            ++j;
        }
    }
    std::swap(previous, touches);
}

namespace {

// The callback an event turns into, as a contact_hooks bit.
uint8_t hookOf(PairEvent::Phase phase, bool trigger) {
    using namespace contact_hooks;
    static constexpr uint8_t kBits[2][3] = {{kCollisionEnter, kCollisionStay, kCollisionExit},
                                            {kTriggerEnter, kTriggerStay, kTriggerExit}};
    return kBits[trigger ? 1 : 0][phase];
}

// The objects that hear about a collider's contacts: its own, and its
// body's when that is another. Only objects with a component that overrides
// the callback are visited, and in them only such components: the others'
// callbacks are empty, so skipping them changes nothing but the cost.
template <class F>
void forListeners(PhysicsWorldImpl& w, uint8_t hook, Collider& c, int self, ObjectId selfId, int other, ObjectId otherId,
                  F&& fn) {
    // Objects and components are only freed at the end of the frame, so the
    // object outlives the loop; the count is read again as callbacks may add components.
    auto visit = [&](GameObject& g) {
        if ((g.contactHooks() & hook) == 0) return;
        for (size_t i = 0; i < g.componentCount(); ++i) {
            Component& comp = g.componentAt(i);
            if ((comp.contactHooks() & hook) == 0) continue;
            // Stop as soon as either side has left (a callback may disable it).
            if (!w.eventLive(self, selfId)) return;
            if (other >= 0 && !w.eventLive(other, otherId)) return;
            fn(comp);
        }
    };
    GameObject* own = &c.gameObject();
    visit(*own);
    int body = w.colliders[static_cast<size_t>(self)].body;
    if (body < 0 || !w.eventLive(self, selfId)) return;
    if (Rigidbody* rb = w.bodyAt(body)) {
        GameObject* bodyObject = &rb->gameObject();
        if (bodyObject != own) visit(*bodyObject);
    }
}

}  // namespace

// Whether anyone on this side would hear the callback: if not, there is no
// Collision to fill and nothing to call.
bool PhysicsWorldImpl::listens(uint8_t hook, const Collider& self, int slot) const {
    if (self.gameObject().contactHooks() & hook) return true;
    int body = colliders[static_cast<size_t>(slot)].body;
    Rigidbody* rb = body >= 0 ? bodyAt(body) : nullptr;
    return rb && (rb->gameObject().contactHooks() & hook);
}

// One side of a pair hears the event: `self`'s listeners, about `other`
// (-1 when it has already left the world).
void PhysicsWorldImpl::sendSide(const PairEvent& e, bool sideA, int other, ObjectId otherId) {
    int self = sideA ? e.a : e.b;
    ObjectId selfId = sideA ? e.idA : e.idB;
    uint8_t hook = hookOf(e.phase, e.trigger);
    Collider* selfC = colliderOf(self, selfId);
    if (!selfC || !listens(hook, *selfC, self)) return;
    Collider* otherC = colliderOf(other, otherId);
    if (e.trigger) {
        if (!otherC) return;
        forListeners(*this, hook, *selfC, self, selfId, other, otherId, [&](Component& comp) {
            switch (e.phase) {
                case PairEvent::Enter: guarded("onTriggerEnter", [&] { comp.onTriggerEnter(*otherC); }); break;
                case PairEvent::Stay: guarded("onTriggerStay", [&] { comp.onTriggerStay(*otherC); }); break;
                case PairEvent::Exit: guarded("onTriggerExit", [&] { comp.onTriggerExit(*otherC); }); break;
            }
        });
        return;
    }
    Collision& c = sideA ? scratchA : scratchB;
    fillCollision(c, e, sideA, selfC, otherC);
    forListeners(*this, hook, *selfC, self, selfId, other, otherId, [&](Component& comp) {
        switch (e.phase) {
            case PairEvent::Enter: guarded("onCollisionEnter", [&] { comp.onCollisionEnter(c); }); break;
            case PairEvent::Stay: guarded("onCollisionStay", [&] { comp.onCollisionStay(c); }); break;
            case PairEvent::Exit: guarded("onCollisionExit", [&] { comp.onCollisionExit(c); }); break;
        }
    });
}

void PhysicsWorldImpl::dispatchOwedExits() {
    for (size_t i = 0; i < owedExits.size(); ++i) {
        const PairEvent e = owedExits[i];  // a copy: callbacks may owe more exits
        if (!eventLive(e.a, e.idA) || !Object::resolve(e.idB)) continue;
        sendSide(e, true, -1, e.idB);
    }
    owedExits.clear();
}

void PhysicsWorld::dispatchContacts() {
    PhysicsWorldImpl& w = *impl_;
    if (w.dispatching) return;
    w.dispatching = true;
    // Exits owed from before the step come first (a collider that left and
    // came back gets its exit before the new enter), then the step's events,
    // then exits owed to colliders that left during those callbacks.
    w.dispatchOwedExits();
    for (size_t i = 0; i < w.events.size(); ++i) {
        const PairEvent e = w.events[i];
        if (!w.eventLive(e.a, e.idA) || !w.eventLive(e.b, e.idB)) continue;
        w.sendSide(e, true, e.b, e.idB);
        // The first side's callbacks may have ended the pair.
        if (!w.eventLive(e.a, e.idA) || !w.eventLive(e.b, e.idB)) continue;
        w.sendSide(e, false, e.a, e.idA);
    }
    w.events.clear();
    w.dispatchOwedExits();
    w.dispatching = false;
}

void PhysicsWorldImpl::fillCollision(Collision& out, const PairEvent& e, bool sideA, Collider* selfC, Collider* otherC) {
    int self = sideA ? e.a : e.b;
    int other = sideA ? e.b : e.a;
    out.collider = otherC;
    out.contacts.clear();
    out.impulse = Vec3(0.0f);
    const ColliderRec& rs = colliders[static_cast<size_t>(self)];
    int otherBody = other >= 0 ? colliders[static_cast<size_t>(other)].body : -1;
    out.rigidbody = otherBody >= 0 ? bodyAt(otherBody) : nullptr;
    // Velocities as the step began: the speed of the impact, not what is left after it.
    Vec3 vs = rs.body >= 0 ? bodies[static_cast<size_t>(rs.body)].stepVelocity : Vec3(0.0f);
    Vec3 vo = otherBody >= 0 ? bodies[static_cast<size_t>(otherBody)].stepVelocity : Vec3(0.0f);
    out.relativeVelocity = vs - vo;
    if (!e.manifold) return;
    // Body 0 of the manifold is side a unless the pair was stored the other way round.
    bool selfIsBody0 = sideA != e.swapped;
    for (int k = 0; k < e.manifold->getNumContacts(); ++k) {
        const btManifoldPoint& p = e.manifold->getContactPoint(k);
        ContactPoint cp;
        Vec3 n = toVec(p.m_normalWorldOnB);
        cp.point = toVec(selfIsBody0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
        cp.normal = selfIsBody0 ? n : -n;
        cp.separation = p.getDistance();
        cp.thisCollider = selfC;
        cp.otherCollider = otherC;
        out.impulse += cp.normal * p.getAppliedImpulse();
        out.contacts.push_back(cp);
    }
}

}  // namespace vk
