/*
 * Runs small scenes for a number of fixed steps and checks where bodies come to rest, which body a
 * collider belongs to and which contacts are reported. Most tests build their objects through the
 * shared scene helpers, let them settle and then compare positions within a small tolerance. The
 * material test instead makes a separate Engine per row, so that no contact or speed carries over,
 * and the combine rules are checked as plain arithmetic without a scene.
 */
#include "physics_fixture_test.h"
#include "platform/physics/physic_material.h"

using namespace physics_test;

namespace {

class PhysicsBody : public PhysicsScene {
protected:
    // The box is 1 high and centred at y = -0.5, so its top is at y = 0 and the height of a
    // resting sphere's centre equals its radius.
    GameObject& floor(const PhysicMaterial& m = {}) {
        GameObject& f = object("Floor", Vec3(0, -0.5f, 0));
        box(f, Vec3(20, 1, 20)).setMaterial(m);
        return f;
    }
};

TEST_F(PhysicsBody, ChildCollidersFormOneBodyAndTheClosestBodyOwnsThem) {
    floor();
    GameObject& root = object("Cart", Vec3(0, 2, 0));
    Rigidbody& cart = body(root, 2.0f, true);
    // The wheels have colliders but no Rigidbody, so they belong to the nearest one above them,
    // the cart's. The rider has its own and stops that search.
    GameObject& left = object("Left", Vec3(-1, 2, 0), &root.transform());
    SphereCollider& l = sphere(left, 0.5f);
    GameObject& right = object("Right", Vec3(1, 2, 0), &root.transform());
    SphereCollider& r = sphere(right, 0.5f);
    // A rider with its own body is not part of the cart.
    GameObject& rider = object("Rider", Vec3(0, 4, 0), &root.transform());
    Rigidbody& riderBody = body(rider, 1.0f, false);
    SphereCollider& rc = sphere(rider, 0.3f);
    auto* leftEars = left.addComponent<Listener>();
    auto* cartEars = root.addComponent<Listener>();
    steps(100);
    // Each child hears its own contacts; the body's object hears those of every child.
    EXPECT_EQ(leftEars->count("collisionEnter"), 1);
    ASSERT_FALSE(leftEars->heard.empty());
    EXPECT_EQ(leftEars->heard.front().other, "Floor");
    EXPECT_EQ(leftEars->lastEnter.getContact(0).thisCollider, &l);
    // One enter per wheel, which also shows that the rider, hanging above the floor, adds none.
    EXPECT_EQ(cartEars->count("collisionEnter"), 2);
    EXPECT_EQ(l.attachedRigidbody(), &cart);
    EXPECT_EQ(r.attachedRigidbody(), &cart);
    EXPECT_EQ(rc.attachedRigidbody(), &riderBody);
    // Both wheels rest on the floor, one body: the children keep their places.
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.03f);
    // They started at x = -1 and x = 1; a changed distance would mean that the children moved on
    // their own and not with the body.
    EXPECT_NEAR(glm::length(right.transform().position() - left.transform().position()), 2.0f, 1e-3f);
    EXPECT_NEAR(rider.transform().position().y, 4.0f, 1e-4f) << "its own body has no gravity";
}

TEST_F(PhysicsBody, ScaledSphereCollidesAtItsScaledRadius) {
    floor();
    GameObject& g = object("Big", Vec3(0, 3, 0));
    // A radius of 0.5 scaled by 2 gives 1, hence both the resting height and the extent expected
    // below.
    g.transform().setLocalScale(Vec3(2.0f));
    sphere(g, 0.5f);
    body(g, 1.0f, true);
    steps(100);
    EXPECT_NEAR(g.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(g.getComponent<SphereCollider>()->bounds().extents.y, 1.0f, 1e-5f);
}

TEST_F(PhysicsBody, CombineModes) {
    using C = PhysicMaterialCombine;
    // When the modes differ, one of them decides for both: Maximum before Multiply, Multiply
    // before Minimum, Minimum before Average. In the fourth row Multiply wins over Minimum, so the
    // result is 0.5 * 0.4 = 0.2, where Minimum would give 0.4.
    struct Row {
        float a;
        C ma;
        float b;
        C mb;
        float expected;
    } rows[] = {{0.6f, C::Average, 0.2f, C::Average, 0.4f},    {0.6f, C::Minimum, 0.2f, C::Average, 0.2f},
                {0.6f, C::Average, 0.2f, C::Maximum, 0.6f},    {0.5f, C::Multiply, 0.4f, C::Minimum, 0.2f},
                {0.5f, C::Maximum, 0.4f, C::Multiply, 0.5f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(physics::combine(r.a, r.ma, r.b, r.mb), r.expected);
        EXPECT_FLOAT_EQ(physics::combine(r.b, r.mb, r.a, r.ma), r.expected) << "symmetric";
    }
    PhysicMaterial d;
    EXPECT_FLOAT_EQ(d.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(d.bounciness, 0.0f);
    EXPECT_EQ(d.frictionCombine, C::Average);
}

TEST_F(PhysicsBody, BouncinessAndFrictionReachTheContacts) {
    struct Row {
        const char* name;
        PhysicMaterial ground;
        bool bounces;
        bool slides;  // keeps most of its sliding speed
    };
    PhysicMaterial bouncy;
    bouncy.bounciness = 1.0f;
    // Maximum lets the ground decide alone: with the crate's default bounciness of 0, Average
    // would give only 0.5. Minimum does the same for the ice, pulling the crate's 0.6 down to 0.
    bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    PhysicMaterial ice;
    ice.dynamicFriction = 0.0f;
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    Row rows[] = {{"Default", {}, false, false}, {"Bouncy", bouncy, true, false}, {"Ice", ice, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine local;
        GameObject& f = local.scene().createObject("Floor");
        f.transform().setPosition(Vec3(0, -0.5f, 0));
        auto* fb = f.addComponent<BoxCollider>();
        fb->setSize(Vec3(50, 1, 50));
        fb->setMaterial(row.ground);
        GameObject& g = local.scene().createObject("Crate");
        g.transform().setPosition(Vec3(0, 2.0f, 0));
        g.addComponent<BoxCollider>()->setSize(Vec3(1.0f));
        auto* rb = g.addComponent<Rigidbody>();
        // Keeps the crate from tipping, so its height and speed show only bounce and friction.
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            local.frame(kStep);
            // The early frames are left out because the crate starts at y = 2, which would pass
            // for a bounce. At rest its centre is at 0.5, well below the threshold of 1.
            if (i > 35) highest = std::max(highest, g.transform().position().y);
        }
        EXPECT_EQ(highest > 1.0f, row.bounces) << highest;
        if (!row.bounces) {
            // Only a crate that has come to rest can be tested for sliding. It is pushed at 4, and
            // a speed still above 3.5 after 25 frames counts as sliding.
            rb->setVelocity(Vec3(4, 0, 0));
            for (int i = 0; i < 25; ++i) local.frame(kStep);
            EXPECT_EQ(rb->velocity().x > 3.5f, row.slides) << rb->velocity().x;
        }
    }
}

}  // namespace

namespace {

TEST_F(PhysicsBody, ReparentedColliderJoinsTheNewBody) {
    GameObject& cart = object("Cart", Vec3(0, 5, 0));
    Rigidbody& rb = body(cart);
    sphere(cart, 0.5f);
    GameObject& crate = object("Crate", Vec3(3, 5, 0));
    BoxCollider& b = box(crate, Vec3(1.0f));
    // Attachment is checked only after a step has run, here and after each change of parent below.
    steps(1);
    EXPECT_EQ(b.attachedRigidbody(), nullptr);
    crate.transform().setParent(&cart.transform());
    steps(1);
    EXPECT_EQ(b.attachedRigidbody(), &rb);
    rb.setVelocity(Vec3(0, 0, 2));
    steps(25);
    // A speed of 2 over 25 steps of 0.02 s makes 1.0. The crate has no velocity of its own, so it
    // gets there only by following the cart.
    EXPECT_NEAR(crate.transform().position().z, 1.0f, 0.02f) << "rides with the body";
    crate.transform().setParent(nullptr);
    steps(1);
    EXPECT_EQ(b.attachedRigidbody(), nullptr);
}

}  // namespace
