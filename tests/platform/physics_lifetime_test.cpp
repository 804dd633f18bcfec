/*
 * Takes colliders and bodies out of the world, or adds them, at awkward moments and checks which
 * callbacks and queries still see them. Most tests first let a contact or motion settle with
 * steps(), make the change, then step again, because the world picks up changes during a step.
 * Listeners record the callbacks, while raycasts and overlaps show what the world holds. Two small
 * components make their change from inside a trigger callback, in the middle of dispatch.
 */
#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

// How the floor leaves while the ball rests on it.
enum class Leave { DestroyObject, DestroyCollider, DisableCollider, DeactivateObject };

struct LeaveCase {
    const char* name;
    Leave how;
    int exitsForBall;  // a disabled collider still exists and is named once in the exit
};

class PhysicsLifetime : public PhysicsScene, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLifetime, ColliderThatLeftStopsProducingCallbacks) {
    const LeaveCase& c = GetParam();
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    BoxCollider& ground = box(floor, Vec3(10, 1, 10));
    auto* floorEars = floor.addComponent<Listener>();
    Rigidbody& rb = ball("Ball", Vec3(0, 0.5f, 0));
    rb.useGravity = true;
    auto* ballEars = rb.gameObject().addComponent<Listener>();
    steps(10);
    ASSERT_EQ(ballEars->count("collisionEnter"), 1);
    // Proves that stays were flowing before the floor leaves; otherwise the silence checked below
    // would mean nothing.
    ASSERT_GT(floorEars->count("collisionStay"), 3);

    switch (c.how) {
        case Leave::DestroyObject: destroy(floor); break;
        case Leave::DestroyCollider: destroy(ground); break;
        case Leave::DisableCollider: ground.setEnabled(false); break;
        case Leave::DeactivateObject: floor.setActive(false); break;
    }
    // Read before the next step: with DestroyObject the listener goes in that frame, and floorEars
    // must not be used afterwards.
    size_t floorHeard = floorEars->heard.size();
    // A destruction happens at the end of the frame, so the floor may still
    // be there for this frame's step; from then on nothing is heard.
    steps(1);
    int stays = ballEars->count("collisionStay");
    steps(30);
    EXPECT_EQ(ballEars->count("collisionStay"), stays);
    // A destroyed floor can no longer be named in an exit, so those rows expect 0; a disabled or
    // deactivated one gives exactly 1.
    EXPECT_EQ(ballEars->count("collisionExit"), c.exitsForBall);
    EXPECT_LT(rb.position().y, 0.0f) << "the floor is gone";
    // (With the whole object destroyed the listener is gone too.)
    if (c.how == Leave::DisableCollider || c.how == Leave::DeactivateObject) {
        EXPECT_EQ(floorEars->heard.size(), floorHeard) << "the collider that left hears nothing more";
    } else if (c.how == Leave::DestroyCollider) {
        // The listener outlives its collider here, and the collider may still take part in one
        // last step, hence one extra entry.
        EXPECT_LE(floorEars->heard.size(), floorHeard + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsLifetime,
                         ::testing::Values(LeaveCase{"DestroyObject", Leave::DestroyObject, 0},
                                           LeaveCase{"DestroyCollider", Leave::DestroyCollider, 0},
                                           LeaveCase{"DisableCollider", Leave::DisableCollider, 1},
                                           LeaveCase{"DeactivateObject", Leave::DeactivateObject, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Disables the other collider from inside the first callback it hears.
class Spoiler : public Component {
public:
    // Counts enters and stays together, so a stay delivered after the disabling would show up as a
    // second call.
    int calls = 0;
    void onTriggerEnter(Collider& other) override {
        ++calls;
        other.setEnabled(false);
    }
    void onTriggerStay(Collider&) override { ++calls; }
};

TEST_F(PhysicsLifetime, ColliderDisabledInsideACallbackHearsNothingMore) {
    GameObject& zone = object("Zone", Vec3(0.0f));
    box(zone, Vec3(2.0f)).setIsTrigger(true);
    // Must be added before the Listener: in the reverse order the listener would record the enter
    // before the ball's collider is switched off.
    auto* spoiler = zone.addComponent<Spoiler>();
    auto* after = zone.addComponent<Listener>();  // next in line on the same object
    Rigidbody& rb = ball("Ball", Vec3(0.0f));
    auto* ballEars = rb.gameObject().addComponent<Listener>();
    steps(5);
    EXPECT_EQ(spoiler->calls, 1);
    EXPECT_TRUE(after->heard.empty());
    // The ball's side of the same enter is dropped too, and no exit follows for a pair it never
    // heard of.
    EXPECT_TRUE(ballEars->heard.empty());
    rb.gameObject().getComponent<Collider>()->setEnabled(true);
    steps(2);
    // The spoiler disables the ball again on this enter, so the second of the two steps adds no
    // call.
    EXPECT_EQ(spoiler->calls, 2) << "back in the world: a new enter";
}

TEST_F(PhysicsLifetime, BodyDestroyedMidFlightLeavesTheWorld) {
    Rigidbody& rb = ball("Ball", Vec3(0.0f));
    rb.setVelocity(Vec3(1, 0, 0));
    steps(2);
    GameObject& g = rb.gameObject();
    destroy(g);
    steps(1);
    RaycastHit hit;
    // The ray covers x from -5 to 15 and the ball had only reached about 0.04, so a leftover
    // collider would be hit.
    EXPECT_FALSE(world.raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit, 20.0f));
    EXPECT_TRUE(world.overlapSphere(Vec3(0.0f), 3.0f).empty());
}

TEST_F(PhysicsLifetime, RemovingTheBodyMakesItsCollidersStatic) {
    Rigidbody& rb = ball("Ball", Vec3(0, 3, 0));
    rb.useGravity = true;
    Collider* c = rb.gameObject().getComponent<Collider>();
    steps(5);
    EXPECT_EQ(c->attachedRigidbody(), &rb);
    float y = rb.transform().position().y;
    rb.setEnabled(false);
    steps(10);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // Exact equality is meant: the ball was falling at about 1 unit per second, so a body still
    // simulated would have dropped by roughly 0.4.
    EXPECT_EQ(rb.transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(Vec3(-5, y, 0), Vec3(1, 0, 0), hit, 20.0f));
    EXPECT_EQ(hit.collider, c);
}

}  // namespace

namespace {

TEST_F(PhysicsLifetime, LeavingAndComingBackInOneFrameEndsThenStartsThePair) {
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    BoxCollider& ground = box(floor, Vec3(10, 1, 10));
    Rigidbody& rb = ball("Ball", Vec3(0, 0.5f, 0));
    rb.useGravity = true;
    auto* ears = rb.gameObject().addComponent<Listener>();
    steps(10);
    ground.setEnabled(false);
    ground.setEnabled(true);
    // Drops the first enter and its stays, so index 0 is the first callback of the coming step.
    // The exit survives this because it is sent during the step, not by setEnabled().
    ears->heard.clear();
    steps(1);
    // Stops the test here if entries are missing, since the next lines index the first two.
    ASSERT_GE(ears->heard.size(), 2u);
    EXPECT_EQ(ears->heard[0].what, "collisionExit");
    EXPECT_EQ(ears->heard[1].what, "collisionEnter");
    EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
}

}  // namespace

namespace {

// Makes a new ball from inside a trigger callback.
class Spawner : public Component {
public:
    int spawned = 0;
    // The new ball sits at height 10, far outside the zone's half-size of 1, so it cannot trigger
    // another spawn.
    void onTriggerEnter(Collider&) override {
        GameObject& g = createObject("Spawned");
        g.transform().setPosition(Vec3(0, 10, 0));
        g.addComponent<SphereCollider>()->setRadius(0.5f);
        g.addComponent<Rigidbody>()->useGravity = false;
        RaycastHit hit;
        // Queries still work inside a callback; the new ball joins at the next step.
        seenAtOnce = PhysicsWorld::current().raycast(Vec3(-5, 10, 0), Vec3(1, 0, 0), hit, 20.0f);
        ++spawned;
    }
    // Starts as true, so the test's false can only come from a ray that ran and missed.
    bool seenAtOnce = true;
};

TEST_F(PhysicsLifetime, BodyMadeInsideACallbackJoinsAtTheNextStep) {
    GameObject& zone = object("Zone", Vec3(0.0f));
    box(zone, Vec3(2.0f)).setIsTrigger(true);
    auto* spawner = zone.addComponent<Spawner>();
    ball("Ball", Vec3(0.0f));
    steps(1);
    ASSERT_EQ(spawner->spawned, 1);
    EXPECT_FALSE(spawner->seenAtOnce);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(Vec3(-5, 10, 0), Vec3(1, 0, 0), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Spawned");
    // Shows that the body joined along with its collider; a static collider alone would also
    // satisfy the raycast.
    EXPECT_NE(hit.rigidbody(), nullptr);
}

}  // namespace
