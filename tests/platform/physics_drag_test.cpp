/*
 * Lets a ball coast under drag alone and compares its speeds with a closed formula. A table row
 * gives the drags and step count, the fixture's ball() builds the body with gravity off, and
 * steps() advances it.
 */
#include <cmath>

#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

struct DragCase {
    const char* name;
    float drag;
    float angularDrag;
    int steps;
};

class PhysicsDrag : public PhysicsScene, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PhysicsDrag, BrakesByTheFormula) {
    const DragCase& c = GetParam();
    Rigidbody& rb = ball("Ball", Vec3(0.0f));
    rb.drag = c.drag;
    rb.angularDrag = c.angularDrag;
    const Vec3 v0(3.0f, 0.0f, -4.0f), w0(0.0f, 2.0f, 1.0f);
    rb.setVelocity(v0);
    rb.setAngularVelocity(w0);
    steps(c.steps);
    float dt = static_cast<float>(kStep);
    // A step divides the speed by 1 + dt * drag. Drag 2.5 gives 1.05, so 25 steps leave about 3 /
    // 3.39 = 0.89 of x; angular drag 50 halves the spin, leaving 1/1024 after 10 steps.
    Vec3 v = v0 / std::pow(1.0f + dt * c.drag, static_cast<float>(c.steps));
    Vec3 w = w0 / std::pow(1.0f + dt * c.angularDrag, static_cast<float>(c.steps));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(rb.velocity()[k], v[k], 1e-4f * (1.0f + std::abs(v0[k])));
        EXPECT_NEAR(rb.angularVelocity()[k], w[k], 1e-4f * (1.0f + std::abs(w0[k])));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsDrag,
                         ::testing::Values(DragCase{"None", 0.0f, 0.0f, 50}, DragCase{"LinearOnly", 2.5f, 0.0f, 25},
                                           DragCase{"AngularOnly", 0.0f, 50.0f, 10},
                                           DragCase{"BrakingPreset", 2.5f, 20.0f, 40},
                                           DragCase{"OneStep", 10.0f, 5.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
