// Small scenes for the physics tests: an engine with its world, helpers to
// make balls, boxes and planets, and a component that writes down every
// trigger and collision callback it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

using namespace vk;

// Seconds per physics step. steps() passes it as the frame length so that one frame runs one step;
// another value would break tests that count callbacks per step.
constexpr double kStep = 0.02;

// Both texts are owned copies, so an entry stays readable after the other object is destroyed.
struct Heard {
    std::string what;  // "triggerEnter", "collisionStay", ...
    std::string other;  // name of the other collider's object
};

class Listener : public Component {
public:
    std::vector<Heard> heard;
    // Matches the exact spelling: a mistyped name counts 0, which would let a test that expects
    // silence pass.
    int count(const std::string& what) const {
        int n = 0;
        for (const Heard& h : heard) n += h.what == what;
        return n;
    }
    void onTriggerEnter(Collider& o) override { heard.push_back({"triggerEnter", o.gameObject().name}); }
    void onTriggerStay(Collider& o) override { heard.push_back({"triggerStay", o.gameObject().name}); }
    void onTriggerExit(Collider& o) override { heard.push_back({"triggerExit", o.gameObject().name}); }
    void onCollisionEnter(const Collision& c) override { note("collisionEnter", c); }
    void onCollisionStay(const Collision& c) override { note("collisionStay", c); }
    void onCollisionExit(const Collision& c) override { note("collisionExit", c); }

    Collision lastEnter;

private:
    void note(const char* what, const Collision& c) {
        // An event may arrive without a collider; it is still recorded, with "?" as the name, so
        // counts stay right.
        heard.push_back({what, c.collider ? c.collider->gameObject().name : "?"});
        // The std::string makes this compare text, not pointer addresses. A later enter overwrites
        // the earlier one.
        if (std::string(what) == "collisionEnter") lastEnter = c;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    Engine engine;
    // Must stay below engine: members are built in declaration order, so the engine exists before
    // the current world is asked for.
    PhysicsWorld& world = PhysicsWorld::current();

    Scene& scene() { return engine.scene(); }

    GameObject& object(const std::string& name, const Vec3& at, Transform* parent = nullptr) {
        GameObject& g = scene().createObject(name, parent);
        g.transform().setPosition(at);
        return g;
    }
    SphereCollider& sphere(GameObject& g, float radius) {
        auto* s = g.addComponent<SphereCollider>();
        s->setRadius(radius);
        return *s;
    }
    BoxCollider& box(GameObject& g, const Vec3& size) {
        auto* b = g.addComponent<BoxCollider>();
        b->setSize(size);
        return *b;
    }
    // Gravity and angular drag are off unless a test sets them, so speeds change only through what
    // the test itself does.
    Rigidbody& body(GameObject& g, float mass = 1.0f, bool gravity = false) {
        auto* rb = g.addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->useGravity = gravity;
        rb->angularDrag = 0.0f;
        return *rb;
    }
    // A free ball: body and sphere collider on one object.
    Rigidbody& ball(const std::string& name, const Vec3& at, float radius = 0.5f, float mass = 1.0f) {
        GameObject& g = object(name, at);
        sphere(g, radius);
        return body(g, mass);
    }
    // Work put off until a frame, such as forces, new colliders and destruction, shows its effect
    // only after this has run.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
};

}  // namespace physics_test
