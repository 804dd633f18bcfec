// 300 balls rolling on a planet of radius 5, pulled to its centre every
// step, for 1,000 steps of 0.02 s: once through our physics layer (forces
// through Rigidbody, our drag pass, contact callbacks to a listener on every
// ball, transforms written back) and once on the rigid-body library alone,
// set up the same way (same shapes, masses, friction, sleeping thresholds)
// and slowed the same way: our drag and angular cap applied by hand each step,
// so that both runs move the same bodies and the ratio is the layer's cost.
//
// ContactDispatch isolates our contact bookkeeping: 300 resting pairs, read
// from the library's manifolds and handed out as stay callbacks again and
// again without stepping, so its time per event is what every touching pair
// costs the layer on top of the library.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace vk;

constexpr int kBodies = 300;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr float kPlanet = 5.0f;
constexpr float kBall = 0.2f;
constexpr float kPull = 9.81f;
constexpr float kDrag = 0.1f;
constexpr float kAngularDrag = 0.05f;
constexpr float kMaxAngular = 7.0f;

// Evenly spread points on the unit sphere.
Vec3 spot(int i) {
    float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kBodies;
    float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    float a = static_cast<float>(i) * 2.39996323f;
    return {r * std::cos(a), y, r * std::sin(a)};
}

// A spin about an axis tangent to the surface, so the ball rolls.
Vec3 spin(int i) {
    Vec3 n = spot(i);
    Vec3 t = glm::normalize(glm::cross(n, std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    return t * 5.0f;
}

class ContactCounter : public Component {
public:
    int stays = 0;
    void onCollisionEnter(const Collision&) override { ++stays; }
    void onCollisionStay(const Collision&) override { ++stays; }
};

void layer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        PhysicsWorld& world = PhysicsWorld::current();
        world.setGravity(Vec3(0.0f));
        GameObject& planet = engine->scene().createObject("Planet");
        planet.addComponent<SphereCollider>()->setRadius(kPlanet);
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < kBodies; ++i) {
            GameObject& g = engine->scene().createObject("Ball");
            g.transform().setPosition(spot(i) * (kPlanet + kBall));
            g.addComponent<SphereCollider>()->setRadius(kBall);
            auto* rb = g.addComponent<Rigidbody>();
            rb->useGravity = false;
            rb->drag = kDrag;
            rb->angularDrag = kAngularDrag;
            rb->maxAngularVelocity = kMaxAngular;
            rb->setAngularVelocity(spin(i));
            g.addComponent<ContactCounter>();
            bodies.push_back(rb);
        }
        world.step(kStep);  // joins everything (not measured)
        world.dispatchContacts();
        state.ResumeTiming();

        for (int s = 0; s < kSteps; ++s) {
            for (Rigidbody* rb : bodies) {
                Vec3 toCenter = -glm::normalize(rb->transform().localPosition());
                rb->addForce(toCenter * kPull * rb->mass());
            }
            world.step(kStep);
            world.dispatchContacts();
        }

        state.PauseTiming();
        long heard = 0;
        float height = 0.0f;
        int awake = 0;
        for (Rigidbody* rb : bodies) {
            heard += rb->gameObject().getComponent<ContactCounter>()->stays;
            height += glm::length(rb->transform().position());
            awake += !rb->isSleeping();
        }
        state.counters["awake"] = awake;
        state.counters["ball_callbacks_per_step"] = static_cast<double>(heard) / kSteps;
        state.counters["mean_radius"] = height / kBodies;
        engine.reset();
        state.ResumeTiming();
    }
}

// What the layer does to a moving body around the library's step: drag
// before it, v <- v / (1 + step * drag) for both velocities, and the angular
// cap before and after it (the solver may spin a body past the cap again).
void capSpin(btRigidBody& b) {
    btVector3 av = b.getAngularVelocity();
    btScalar len2 = av.length2();
    if (len2 > kMaxAngular * kMaxAngular) b.setAngularVelocity(av * (kMaxAngular / std::sqrt(len2)));
}

void applyDrag(btRigidBody& b) {
    b.setLinearVelocity(b.getLinearVelocity() / (1.0f + kStep * kDrag));
    b.setAngularVelocity(b.getAngularVelocity() / (1.0f + kStep * kAngularDrag));
    capSpin(b);
}

void bulletOnly(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, 0, 0));
        // The library multiplies the two frictions: this gives our combined 0.6.
        const btScalar friction = std::sqrt(0.6f);
        btSphereShape planetShape(kPlanet);
        btCollisionObject planet;
        planet.setCollisionShape(&planetShape);
        planet.setFriction(friction);
        planet.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&planet);
        btSphereShape ballShape(kBall);
        btVector3 inertia;
        ballShape.calculateLocalInertia(1.0f, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < kBodies; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape, inertia);
            info.m_friction = friction;
            info.m_linearSleepingThreshold = 0.05f;
            info.m_angularSleepingThreshold = 0.05f;
            auto body = std::make_unique<btRigidBody>(info);
            Vec3 p = spot(i) * (kPlanet + kBall);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            Vec3 w = spin(i);
            body->setAngularVelocity(btVector3(w.x, w.y, w.z));
            body->setFlags(BT_DISABLE_WORLD_GRAVITY);
            world.addRigidBody(body.get());
            body->setGravity(btVector3(0, 0, 0));
            bodies.push_back(std::move(body));
        }
        world.stepSimulation(kStep, 0, kStep);
        state.ResumeTiming();

        for (int s = 0; s < kSteps; ++s) {
            for (auto& b : bodies) {
                btVector3 toCenter = -b->getWorldTransform().getOrigin().normalized();
                b->applyCentralForce(toCenter * kPull * b->getMass());
                if (b->isActive()) applyDrag(*b);
            }
            world.stepSimulation(kStep, 0, kStep);
            for (auto& b : bodies)
                if (b->isActive()) capSpin(*b);
        }

        state.PauseTiming();
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        float height = 0.0f;
        int awake = 0;
        for (auto& b : bodies) {
            height += b->getWorldTransform().getOrigin().length();
            awake += b->isActive();
        }
        state.counters["awake"] = awake;
        state.counters["touching_pairs"] = touching;
        state.counters["mean_radius"] = height / kBodies;
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&planet);
        bodies.clear();
        state.ResumeTiming();
    }
}

class TriggerCounter : public Component {
public:
    int heard = 0;
    void onTriggerEnter(Collider&) override { ++heard; }
    void onTriggerStay(Collider&) override { ++heard; }
};

// The contact half of a step (pairs read and compared with the last step's,
// callbacks sent), run over the same touching pairs every iteration.
void dispatchOnly(benchmark::State& state, Engine& engine, int listeners) {
    PhysicsWorld& world = PhysicsWorld::current();
    world.step(kStep);
    world.dispatchContacts();
    PhysicsWorldImpl& w = world.impl();
    w.collectTouches();
    const double events = static_cast<double>(w.events.size());
    world.dispatchContacts();
    for (auto _ : state) {
        w.collectTouches();
        world.dispatchContacts();
    }
    state.counters["events"] = events;
    state.counters["listeners"] = listeners;
    state.counters["per_event"] =
        benchmark::Counter(events, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    (void)engine;
}

// Balls resting on a planet, each with a listener; the planet has none.
void contactDispatch(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    PhysicsWorld::current().setGravity(Vec3(0.0f));
    GameObject& planet = engine->scene().createObject("Planet");
    planet.addComponent<SphereCollider>()->setRadius(kPlanet);
    for (int i = 0; i < kBodies; ++i) {
        GameObject& g = engine->scene().createObject("Ball");
        // A hair inside, so every ball has a contact point (placed exactly
        // on the surface, rounding leaves some just outside the library's reach).
        g.transform().setPosition(spot(i) * (kPlanet + kBall - 1e-3f));
        g.addComponent<SphereCollider>()->setRadius(kBall);
        g.addComponent<Rigidbody>()->useGravity = false;
        g.addComponent<ContactCounter>();
    }
    dispatchOnly(state, *engine, kBodies);
}

// Balls each inside a trigger zone of its own, both sides listening.
void triggerDispatch(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    PhysicsWorld::current().setGravity(Vec3(0.0f));
    for (int i = 0; i < kBodies; ++i) {
        Vec3 at = spot(i) * 40.0f;
        GameObject& zone = engine->scene().createObject("Zone");
        zone.transform().setPosition(at);
        auto* s = zone.addComponent<SphereCollider>();
        s->setRadius(1.0f);
        s->setIsTrigger(true);
        zone.addComponent<TriggerCounter>();
        GameObject& g = engine->scene().createObject("Ball");
        g.transform().setPosition(at);
        g.addComponent<SphereCollider>()->setRadius(kBall);
        g.addComponent<Rigidbody>()->useGravity = false;
        g.addComponent<TriggerCounter>();
    }
    dispatchOnly(state, *engine, 2 * kBodies);
}

}  // namespace

BENCHMARK(contactDispatch)->Name("ContactDispatch/300")->Unit(benchmark::kMicrosecond);
BENCHMARK(triggerDispatch)->Name("ContactDispatch/Triggers/300")->Unit(benchmark::kMicrosecond);
BENCHMARK(layer)->Name("RollingBodies/Layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(bulletOnly)->Name("RollingBodies/BulletOnly")->Unit(benchmark::kMillisecond)->Iterations(5);
