#include <cmath>

#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

// Pulls a body towards a point with a fixed acceleration each physics step
// and keeps it spinning about its right axis, the way planet bodies move.
class SpinOnPlanet : public Component {
public:
    Vec3 center{0.0f};
    float pull = 9.81f;
    float spin = 0.0f;
    void fixedUpdate() override {
        auto* rb = getComponent<Rigidbody>();
        Vec3 toCenter = math::normalizeSafe(center - rb->position());
        rb->addForce(toCenter * pull * rb->mass(), ForceMode::Force);
        rb->setAngularVelocity(transform().right() * spin);
    }
};

struct RollCase {
    const char* name;
    Vec3 planet;
    Vec3 up;     // where on the planet the ball starts
    float spin;  // rad/s asked for
    float expectedSpin;  // after the cap of 7 rad/s
};

class PhysicsRolling : public PhysicsScene, public ::testing::WithParamInterface<RollCase> {};

TEST_P(PhysicsRolling, BallRollsRoundThePlanetOnItsSurface) {
    const RollCase& c = GetParam();
    const float R = 5.0f, r = 0.2f;
    world.setGravity(Vec3(0.0f));
    GameObject& planet = object("Planet", c.planet);
    sphere(planet, R);

    Vec3 up = glm::normalize(c.up);
    GameObject& g = object("Ball", c.planet + up * (R + r));
    g.transform().setRotation(math::fromToRotation(math::kUp, up));
    Vec3 axis = g.transform().right();
    sphere(g, r);
    Rigidbody& rb = body(g);
    auto* mover = g.addComponent<SpinOnPlanet>();
    mover->center = c.planet;
    mover->spin = c.spin;

    const int n = 150;  // 3 s
    float worstHeight = 0.0f, worstPlane = 0.0f;
    for (int i = 0; i < n; ++i) {
        steps(1);
        Vec3 d = rb.position() - c.planet;
        worstHeight = std::max(worstHeight, std::abs(glm::length(d) - (R + r)));
        worstPlane = std::max(worstPlane, std::abs(glm::dot(d, axis)));
    }
    EXPECT_LT(worstHeight, 0.02f) << "left the surface";
    EXPECT_LT(worstPlane, 0.02f) << "drifted off its great circle";
    EXPECT_NEAR(glm::length(rb.angularVelocity()), c.expectedSpin, 1e-3f);

    // Rolling without slipping moves the centre at spin x r; the first
    // fraction of a second is spent getting up to that speed.
    Vec3 start = up, end = glm::normalize(rb.position() - c.planet);
    float travelled = math::angle(start, end) * math::kDeg2Rad * (R + r);
    float rolling = c.expectedSpin * r * n * static_cast<float>(kStep);
    EXPECT_GT(travelled, 0.85f * rolling);
    EXPECT_LT(travelled, 1.01f * rolling);
    // Forward is the way the spin about the right axis carries it.
    Vec3 forward = glm::cross(axis, up);
    EXPECT_GT(glm::dot(end - start, forward), 0.0f);
    // The transform follows the body.
    EXPECT_NEAR(glm::length(g.transform().position() - rb.position()), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsRolling,
                         ::testing::Values(RollCase{"TopSlow", Vec3(0.0f), Vec3(0, 1, 0), 3.0f, 3.0f},
                                           RollCase{"TopFull", Vec3(0.0f), Vec3(0, 1, 0), 7.0f, 7.0f},
                                           RollCase{"SideOffCentre", Vec3(10, -4, 2), Vec3(1, 1, 0), 5.0f, 5.0f},
                                           RollCase{"Underneath", Vec3(0.0f), Vec3(0.3f, -1, 0.2f), 6.0f, 6.0f},
                                           RollCase{"SpinCapped", Vec3(0.0f), Vec3(0, 0, -1), 20.0f, 7.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
