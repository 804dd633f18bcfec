#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

// How the left-hand ball is built: its own collider, a box, or one child of
// a body with two child colliders (so the pair is ignored inside a compound).
enum class Build { Sphere, Box, CompoundChild };

struct IgnoreCase {
    const char* name;
    Build build;
};

class PhysicsIgnore : public PhysicsScene, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(PhysicsIgnore, IgnoredPairPassesThroughAndCollidesOnceRestored) {
    const IgnoreCase& c = GetParam();
    GameObject& left = object("Left", Vec3(-2, 0, 0));
    Rigidbody& a = body(left);
    auto* leftEars = left.addComponent<Listener>();
    Collider* hitter = nullptr;
    switch (c.build) {
        case Build::Sphere: hitter = &sphere(left, 0.5f); break;
        case Build::Box: hitter = &box(left, Vec3(1.0f)); break;
        case Build::CompoundChild: {
            hitter = &sphere(object("Core", Vec3(-2, 0, 0), &left.transform()), 0.5f);
            sphere(object("Antenna", Vec3(-2, 3, 0), &left.transform()), 0.3f);
            break;
        }
    }
    Rigidbody& b = ball("Right", Vec3(2, 0, 0));
    Collider& other = *b.gameObject().getComponent<Collider>();

    world.ignoreCollision(*hitter, other, true);
    EXPECT_TRUE(world.getIgnoreCollision(other, *hitter));
    a.setVelocity(Vec3(2, 0, 0));
    b.setVelocity(Vec3(-2, 0, 0));
    steps(100);  // 2 s: they meet after 0.75 s and are 4 m past each other by now
    EXPECT_GT(a.position().x, 1.9f);
    EXPECT_LT(b.position().x, -1.9f);
    EXPECT_EQ(leftEars->count("collisionEnter"), 0);

    world.ignoreCollision(other, *hitter, false);
    EXPECT_FALSE(world.getIgnoreCollision(*hitter, other));
    a.setVelocity(Vec3(-2, 0, 0));
    b.setVelocity(Vec3(2, 0, 0));
    steps(100);
    EXPECT_EQ(leftEars->count("collisionEnter"), 1);
    EXPECT_GT(a.position().x, b.position().x) << "they bounced instead of passing";
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsIgnore,
                         ::testing::Values(IgnoreCase{"Sphere", Build::Sphere}, IgnoreCase{"Box", Build::Box},
                                           IgnoreCase{"CompoundChild", Build::CompoundChild}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsIgnore, IgnoringATouchingPairDropsTheContactAtTheNextStep) {
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    BoxCollider& ground = box(floor, Vec3(10, 1, 10));
    Rigidbody& rb = ball("Ball", Vec3(0, 0.5f, 0));
    rb.useGravity = true;
    auto* ears = rb.gameObject().addComponent<Listener>();
    steps(20);
    ASSERT_EQ(ears->count("collisionEnter"), 1);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);

    world.ignoreCollision(ground, *rb.gameObject().getComponent<Collider>());
    steps(1);
    EXPECT_EQ(ears->count("collisionExit"), 1);
    steps(20);
    EXPECT_LT(rb.position().y, 0.0f) << "falls through the ignored floor";
    EXPECT_EQ(ears->count("collisionExit"), 1);
}

// A rule between two colliders is about that pair alone: the other contacts
// of the same bodies carry on without an exit and a fresh enter, and a pair
// that is let go again while the two already overlap meets at the next step.
struct PairRuleCase {
    const char* name;
    bool ruleOnTheFloorPair;  // else on the ball and a far-off bystander
    int exitsAfterIgnore;
    int entersAfterRestore;  // counted from the start
};

class PhysicsPairRule : public PhysicsScene, public ::testing::WithParamInterface<PairRuleCase> {};

TEST_P(PhysicsPairRule, OnlyTheNamedPairChanges) {
    const PairRuleCase& c = GetParam();
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    BoxCollider& ground = box(floor, Vec3(10, 1, 10));
    Rigidbody& rb = ball("Ball", Vec3(0, 0.5f, 0));
    Collider& ballCollider = *rb.gameObject().getComponent<Collider>();
    GameObject& far = object("Bystander", Vec3(40, 0, 0));
    SphereCollider& bystander = sphere(far, 0.5f);
    auto* ears = rb.gameObject().addComponent<Listener>();
    steps(5);
    ASSERT_EQ(ears->count("collisionEnter"), 1);

    Collider& other = c.ruleOnTheFloorPair ? static_cast<Collider&>(ground) : static_cast<Collider&>(bystander);
    world.ignoreCollision(ballCollider, other, true);
    steps(3);
    EXPECT_EQ(ears->count("collisionExit"), c.exitsAfterIgnore);
    EXPECT_EQ(ears->count("collisionEnter"), 1);

    world.ignoreCollision(ballCollider, other, false);
    steps(3);
    EXPECT_EQ(ears->count("collisionEnter"), c.entersAfterRestore);
    EXPECT_EQ(ears->count("collisionExit"), c.exitsAfterIgnore);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsPairRule,
                         ::testing::Values(PairRuleCase{"TouchingPair", true, 1, 2},
                                           PairRuleCase{"Bystander", false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsIgnore, LayerMatrixKeepsLayersApart) {
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(10, 1, 10));
    floor.setLayer(layers::kObstacles);
    Rigidbody& rb = ball("Ball", Vec3(0, 0.5f, 0));
    rb.useGravity = true;
    rb.gameObject().setLayer(layers::kBodies);
    world.ignoreLayerCollision(layers::kObstacles, layers::kBodies);
    EXPECT_TRUE(world.getIgnoreLayerCollision(layers::kBodies, layers::kObstacles));
    steps(20);
    EXPECT_LT(rb.position().y, 0.0f);
    // Another layer collides again.
    rb.transform().setPosition(Vec3(0, 0.5f, 0));
    rb.setVelocity(Vec3(0.0f));
    rb.gameObject().setLayer(layers::kDefault);
    steps(20);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsIgnore, DestroyingEitherColliderEndsTheIgnore) {
    GameObject& g1 = object("A", Vec3(0.0f));
    SphereCollider& a = sphere(g1, 0.5f);
    GameObject& g2 = object("B", Vec3(5, 0, 0));
    SphereCollider& b = sphere(g2, 0.5f);
    world.ignoreCollision(a, b);
    destroy(g2);
    steps(1);
    // A new collider that reuses the slot is not ignored.
    GameObject& g3 = object("C", Vec3(10, 0, 0));
    SphereCollider& c3 = sphere(g3, 0.5f);
    steps(1);
    EXPECT_FALSE(world.getIgnoreCollision(a, c3));
}

// A long-lived collider collects rules against hundreds of short-lived ones
// (a soldier against every bullet ever fired at him). Their slots come back
// for new colliders, the lists are trimmed as they grow, and through all of
// it exactly the rules whose both colliders still exist hold.
TEST_F(PhysicsIgnore, RulesHoldThroughSlotReuseAndListTrimming) {
    SphereCollider& soldier = sphere(object("Soldier", Vec3(0.0f)), 0.5f);
    SphereCollider& medic = sphere(object("Medic", Vec3(0, 5, 0)), 0.5f);
    world.ignoreCollision(soldier, medic);
    std::vector<SphereCollider*> kept;
    for (int round = 0; round < 12; ++round) {
        std::vector<GameObject*> shots;
        for (int i = 0; i < 20; ++i) {
            GameObject& g = object("Shot", Vec3(10.0f + static_cast<float>(i), 0, 0));
            SphereCollider& s = sphere(g, 0.1f);
            world.ignoreCollision(s, soldier);
            world.ignoreCollision(medic, s);
            if (i == 0) {
                kept.push_back(&s);
                continue;
            }
            if (i % 3 == 0) world.ignoreCollision(s, soldier, false);
            shots.push_back(&g);
        }
        for (GameObject* g : shots) destroy(*g);
        steps(1);
        // Fresh colliders in the freed slots start with no rules at all.
        SphereCollider& fresh = sphere(object("Fresh", Vec3(-10, 0, 0)), 0.1f);
        EXPECT_FALSE(world.getIgnoreCollision(fresh, soldier)) << "round " << round;
        EXPECT_FALSE(world.getIgnoreCollision(medic, fresh)) << "round " << round;
        destroy(fresh.gameObject());
        steps(1);
    }
    EXPECT_TRUE(world.getIgnoreCollision(soldier, medic));
    for (SphereCollider* s : kept) {
        EXPECT_TRUE(world.getIgnoreCollision(*s, soldier));
        EXPECT_TRUE(world.getIgnoreCollision(medic, *s));
    }
}

// A rule lifted and set again over and over between the same two colliders
// (a soldier's pass-through switched on and off) lists the pair again each
// time; trimming keeps it once, and the rule still ends with either collider.
TEST_F(PhysicsIgnore, ARuleSetAgainAndAgainStillEndsWithItsCollider) {
    struct Case {
        const char* name;
        int toggles;
        bool endIgnored;
        bool destroyFirst;  // destroy the collider the rules were set from
    };
    const Case cases[] = {
        {"few, ends ignored", 5, true, false},
        {"many, ends ignored", 301, true, true},
        {"many, ends allowed", 300, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SphereCollider& a = sphere(object("A", Vec3(0.0f)), 0.5f);
        SphereCollider& b = sphere(object("B", Vec3(5, 0, 0)), 0.5f);
        std::vector<GameObject*> others;
        for (int i = 0; i < c.toggles; ++i) {
            world.ignoreCollision(a, b, i % 2 == 0);
            // Other rules of a's grow its list past the trimming points.
            GameObject& g = object("Other", Vec3(10.0f, 0, static_cast<float>(i)));
            world.ignoreCollision(a, sphere(g, 0.1f));
            others.push_back(&g);
        }
        EXPECT_EQ(world.getIgnoreCollision(a, b), c.endIgnored);
        for (GameObject* g : others) EXPECT_TRUE(world.getIgnoreCollision(a, *g->getComponent<SphereCollider>()));
        GameObject& gone = c.destroyFirst ? a.gameObject() : b.gameObject();
        SphereCollider& stays = c.destroyFirst ? b : a;
        destroy(gone);
        steps(1);
        SphereCollider& fresh = sphere(object("Fresh", Vec3(-10, 0, 0)), 0.5f);
        steps(1);
        EXPECT_FALSE(world.getIgnoreCollision(fresh, stays));
        destroy(fresh.gameObject());
        destroy(stays.gameObject());
        for (GameObject* g : others) destroy(*g);
        steps(1);
    }
}

}  // namespace
