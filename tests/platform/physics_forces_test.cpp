/*
 * Drives single bodies through forces, torques, constraints, gravity, teleports and kinematic
 * moves, and compares the motion with values worked out by hand. Input is queued on the body first
 * and takes effect when steps() or engine.frame() runs the physics. The last test feeds uneven
 * frames to show that motion follows the fixed step and not the frame rate.
 */
#include <cmath>

#include "physics_fixture_test.h"
#include "platform/core/time.h"

using namespace physics_test;

namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedDv;  // per unit of input, mass 2, one step of 0.02 s
};

class PhysicsForces : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForces, ModeScalesByMassAndStep) {
    const ForceCase& c = GetParam();
    Rigidbody& rb = ball("Ball", Vec3(0.0f), 0.5f, 2.0f);
    // With mass 2, an input of 10 gives 10 * 0.02 / 2 = 0.1 as Force, 0.2 as Acceleration, 5 as
    // Impulse and 10 as VelocityChange.
    rb.addForce(Vec3(10.0f, 0.0f, 0.0f), c.mode);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f)) << "forces wait for the step";
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f * c.expectedDv, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsForces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.02f / 2.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 1.0f / 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs once without a table row, so GetParam() must not be called here, although the fixture class
// has parameters.
TEST_F(PhysicsForces, TorqueModes) {
    // A solid ball of mass 2 and radius 0.5 has inertia 0.4 * 2 * 0.25 = 0.2.
    struct Row {
        ForceMode mode;
        float expected;
    } rows[] = {{ForceMode::Force, 1.0f * 0.02f / 0.2f},
                {ForceMode::Impulse, 1.0f / 0.2f},
                {ForceMode::Acceleration, 0.02f},
                {ForceMode::VelocityChange, 1.0f}};
    int i = 0;
    for (const Row& row : rows) {
        // Earlier balls stay in the scene and keep spinning, so each new one is placed 10 units
        // further along to avoid contact.
        Rigidbody& rb = ball("Ball" + std::to_string(i), Vec3(10.0f * static_cast<float>(i), 0, 0), 0.5f, 2.0f);
        ++i;
        rb.addTorque(Vec3(0, 1, 0), row.mode);
        steps(1);
        EXPECT_NEAR(rb.angularVelocity().y, row.expected, 1e-3f) << static_cast<int>(row.mode);
    }
}

TEST_F(PhysicsForces, ConstraintsFreezeWorldAxes) {
    Rigidbody& rb = ball("Ball", Vec3(0.0f));
    rb.useGravity = true;
    rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.addForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
    rb.addTorque(Vec3(0, 0, 5), ForceMode::VelocityChange);
    steps(25);
    EXPECT_NEAR(rb.position().y, 0.0f, 1e-6f) << "gravity acts on a frozen axis";
    // One unit per second for 25 * 0.02 = 0.5 s: the free axis moves as if nothing were frozen.
    EXPECT_NEAR(rb.position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);

    rb.setConstraints(RigidbodyConstraints::None);
    steps(25);
    // Half a second of free fall is about 1.2 units, so the limit of 0.1 leaves ample room.
    EXPECT_LT(rb.position().y, -0.1f) << "falls once released";
}

TEST_F(PhysicsForces, GravityDefaultAndUseGravity) {
    EXPECT_EQ(world.gravity(), Vec3(0.0f, -9.81f, 0.0f));
    Rigidbody& falling = ball("Falling", Vec3(0.0f));
    falling.useGravity = true;
    Rigidbody& floating = ball("Floating", Vec3(5, 0, 0));
    steps(50);
    // 50 steps make one second, so the speed equals gravity itself.
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(floating.velocity().y, 0.0f, 1e-6f);
    floating.useGravity = true;
    steps(10);
    EXPECT_LT(floating.velocity().y, -1.0f);
}

TEST_F(PhysicsForces, MovingTheTransformTeleportsTheBody) {
    Rigidbody& rb = ball("Ball", Vec3(0.0f));
    rb.setVelocity(Vec3(1, 0, 0));
    steps(5);
    rb.transform().setPosition(Vec3(0, 10, 0));
    steps(1);
    EXPECT_NEAR(rb.position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f) << "a teleport keeps the velocity";
}

TEST_F(PhysicsForces, KinematicBodyFollowsMovePosition) {
    GameObject& g = object("Platform", Vec3(0.0f));
    box(g, Vec3(1.0f));
    Rigidbody& rb = body(g);
    rb.setIsKinematic(true);
    rb.useGravity = true;
    // The target advances by 0.1 before each step, so the body ends at 1.0. Gravity is switched on
    // to show that a kinematic body does not fall.
    for (int i = 1; i <= 10; ++i) {
        rb.movePosition(Vec3(0.1f * static_cast<float>(i), 0, 0));
        steps(1);
    }
    EXPECT_NEAR(g.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(g.transform().position().y, 0.0f, 1e-6f);
}

}  // namespace

namespace {

TEST_F(PhysicsForces, StepsFollowTheFixedClock) {
    Rigidbody& rb = ball("Ball", Vec3(0.0f));
    rb.setVelocity(Vec3(1, 0, 0));
    // The 0.01 s left over is too short for a third step, so x is 2 * 0.02 = 0.04.
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);  // 0.05 s: two fixed steps
    EXPECT_NEAR(rb.position().x, 0.04f, 1e-5f);
    Time::setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
    EXPECT_NEAR(rb.position().x, 0.04f, 1e-5f) << "no step while time stands still";
    // The scale is set through a static call, not on this engine, so it is put back for later
    // tests. The check above is an EXPECT, so a failure still reaches this line.
    Time::setTimeScale(1.0f);
}

}  // namespace
