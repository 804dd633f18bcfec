/*
 * Checks which trigger and collision callbacks objects receive, and what those callbacks carry.
 * Listener components record the events on each object while the world is stepped, and the tests
 * then read the records. A table moves the trigger between a static box, a moving ball and a child
 * shape of a body, and the enter, stay and exit pattern must be the same for each. Two further
 * tests use the same fixture without a parameter, so they must not call GetParam.
 */
#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

// Where the trigger sits in each scenario.
enum class TriggerOn { StaticBox, MovingBall, ChildOfBody };

struct TriggerCase {
    const char* name;
    TriggerOn on;
};

class PhysicsTrigger : public PhysicsScene, public ::testing::WithParamInterface<TriggerCase> {};

// A ball flies at 5 m/s through a 1 m box; one of the two is a trigger.
TEST_P(PhysicsTrigger, EnterOnceStayWhileInsideExitOnce) {
    const TriggerCase& c = GetParam();
    GameObject& zone = object("Zone", Vec3(0.0f));
    BoxCollider& zoneBox = box(zone, Vec3(1.0f));
    auto* zoneEars = zone.addComponent<Listener>();

    GameObject& runner = object("Runner", Vec3(-3, 0, 0));
    Rigidbody& rb = body(runner);
    auto* runnerEars = runner.addComponent<Listener>();
    GameObject* shapeHolder = &runner;
    // The shape moves to a child while the body stays on the runner, which separates the object
    // holding the collider from the one holding the Rigidbody.
    if (c.on == TriggerOn::ChildOfBody) shapeHolder = &object("RunnerShape", Vec3(-3, 0, 0), &runner.transform());
    SphereCollider& ball = sphere(*shapeHolder, 0.25f);
    auto* holderEars = shapeHolder != &runner ? shapeHolder->addComponent<Listener>() : nullptr;

    if (c.on == TriggerOn::StaticBox) zoneBox.setIsTrigger(true);
    else ball.setIsTrigger(true);

    const Vec3 v(5, 0, 0);
    rb.setVelocity(v);
    int insideSteps = 0;
    for (int i = 0; i < 75; ++i) {
        steps(1);
        // The ball overlaps the box while its centre is within 0.5 + 0.25 = 0.75 of the middle.
        // The 0.01 margin leaves out steps too close to the edge to call.
        if (std::abs(rb.position().x) < 0.75f - 0.01f) ++insideSteps;
    }
    EXPECT_NEAR(rb.velocity().x, v.x, 1e-4f) << "a trigger never pushes";
    EXPECT_GT(rb.position().x, 2.5f);

    std::vector<Listener*> all{zoneEars, runnerEars};
    if (holderEars) all.push_back(holderEars);
    for (Listener* l : all) {
        SCOPED_TRACE(l->gameObject().name);
        ASSERT_FALSE(l->heard.empty());
        EXPECT_EQ(l->count("triggerEnter"), 1);
        EXPECT_EQ(l->count("triggerExit"), 1);
        EXPECT_EQ(l->count("collisionEnter"), 0);
        // The bounds allow for the first step being reported as enter instead of stay, and for
        // edge steps that the count above left out.
        EXPECT_GE(l->count("triggerStay"), insideSteps - 1);
        EXPECT_LE(l->count("triggerStay"), insideSteps + 2);
        EXPECT_EQ(l->heard.front().what, "triggerEnter");
        EXPECT_EQ(l->heard.back().what, "triggerExit");
    }
    // The zone is told of the object that holds the shape, the child in the last scenario, while
    // the runner hears the event too through its body.
    EXPECT_EQ(zoneEars->heard.front().other, shapeHolder->name);
    EXPECT_EQ(runnerEars->heard.front().other, "Zone");
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsTrigger,
                         ::testing::Values(TriggerCase{"StaticBox", TriggerOn::StaticBox},
                                           TriggerCase{"MovingBall", TriggerOn::MovingBall},
                                           TriggerCase{"ChildOfBody", TriggerOn::ChildOfBody}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTrigger, TwoStaticCollidersNeverReport) {
    GameObject& zone = object("Zone", Vec3(0.0f));
    box(zone, Vec3(2.0f)).setIsTrigger(true);
    auto* ears = zone.addComponent<Listener>();
    // The wall lies fully inside the zone, but neither has a body, so even a lasting overlap stays
    // silent.
    GameObject& wall = object("Wall", Vec3(0.5f, 0, 0));
    box(wall, Vec3(1.0f));
    steps(5);
    EXPECT_TRUE(ears->heard.empty());
}

TEST_F(PhysicsTrigger, CollisionCallbacksCarryContacts) {
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(10, 1, 10));
    auto* floorEars = floor.addComponent<Listener>();
    Rigidbody& rb = ball("Ball", Vec3(0, 1, 0), 0.5f);
    rb.useGravity = true;
    auto* ballEars = rb.gameObject().addComponent<Listener>();
    steps(40);
    // A single enter also means that the ball does not bounce clear of the floor and land again.
    ASSERT_EQ(ballEars->count("collisionEnter"), 1);
    EXPECT_EQ(floorEars->count("collisionEnter"), 1);
    EXPECT_GT(ballEars->count("collisionStay"), 5);
    const Collision& hit = ballEars->lastEnter;
    // Guards the contact reads that follow.
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.getContact(0).normal.y, 1.0f, 1e-3f) << "points from the floor to the ball";
    EXPECT_NEAR(hit.getContact(0).point.y, 0.0f, 0.05f);
    EXPECT_LT(hit.relativeVelocity.y, -1.0f);
    // The field names the other side's body: null for the ball, as the floor has none, and the
    // ball's body for the floor. The normal flips with the listener in the same way.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(floorEars->lastEnter.getContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorEars->lastEnter.rigidbody, &rb);
    EXPECT_GT(ballEars->lastEnter.impulse.y, 0.0f);
}

}  // namespace
