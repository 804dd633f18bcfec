// The gravity body's spin, braking, aim and landing, on a planet of the
// standard size.
#include <cmath>
#include <cstdio>

#include "combat/Vehicle.h"
#include "planet_world.h"

using namespace planet_world;
using Types = PlayerCharacter::CharacterTypes;

namespace {

// Checks how stick input and elapsed time become rolling, braking, turning and landing of a
// ball-driven body on a planet at the origin. Each test adds its own planet and body, drives the
// gravity object through calls such as setVelocity, setAim or setLookAngle, and reads back the
// rigid body or the angles. The table tests take their inputs and expected results from a row
// struct, whose name field ends the test's name. Spin, brake and aim are read straight after the
// call, while the timed landing table and the long run have to step frames first.
struct SpinCase {
    const char* name;
    bool isPlayer;
    Types type;
    float x, y;
    bool isDodging, isRunning;
    float expectedMagnitude;  // times scaleModifier and the spin factor
};

class BodySpin : public PlanetWorld, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(BodySpin, SpinFollowsTheStickAsTheRulesSay) {
    const SpinCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    BodyPlan plan;
    plan.isPlayer = c.isPlayer;
    plan.type = c.type;
    Body b = addBody("Body", planet, plan);
    b.gravity->setVelocity(c.x, c.y, true, false, c.isDodging, c.isRunning);

    // A dodge puts a fixed 5 in the place of movementSpeed instead of multiplying the two;
    // scaleModifier applies either way.
    float factor = c.isDodging ? 5.0f : b.gravity->movementSpeed;
    vk::Vec3 w = b.rb->angularVelocity();
    EXPECT_NEAR(glm::length(w), c.expectedMagnitude * b.gravity->scaleModifier * factor, 1e-3f);
    // The spin is about the heading's right axis, so the ball rolls where the stick points.
    vk::Vec3 right = b.gravity->rotationTransform->right();
    // Both vectors have length 1, so a dot product of 1 means the same direction. A spin of the
    // right length about the opposite axis would give -1 and roll the ball backwards.
    EXPECT_NEAR(glm::dot(glm::normalize(w), right), 1.0f, 1e-4f);
    // A driven ball has no drag of either kind, so nothing but contact slows the spin that was
    // just set.
    EXPECT_EQ(b.rb->drag, 0.0f);
    EXPECT_EQ(b.rb->angularDrag, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BodySpin,
    ::testing::Values(SpinCase{"PlayerHalfWalks", true, Types::HUMAN, 0.0f, 0.5f, false, false, 0.5f},
                      SpinCase{"PlayerFullStillWalks", true, Types::HUMAN, 0.0f, 1.0f, false, false, 0.5f},
                      SpinCase{"PlayerHalfRunning", true, Types::HUMAN, 0.5f, 0.0f, false, true, 1.0f},
                      SpinCase{"PlayerFullRunning", true, Types::HUMAN, -1.0f, 0.0f, false, true, 1.0f},
                      SpinCase{"EnemyKeepsItsDeflection", false, Types::HUMAN, 0.0f, 0.3f, false, false, 0.3f},
                      SpinCase{"EnemyCappedAtOne", false, Types::HUMAN, 1.4f, 0.2f, false, false, 1.0f},
                      SpinCase{"PlayerDodgeRawTimesFive", true, Types::HUMAN, 1.6f, 0.4f, true, false, 1.6f},
                      SpinCase{"EnemyDodgeRawTimesFive", false, Types::HUMAN, 0.0f, -2.0f, true, false, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// One kind of body and the drags it should have after the stick returns to zero. vehicleType is
// read only when vehicle is true; in the other rows it is a filler.
struct BrakeCase {
    const char* name;
    Types type;
    bool vehicle;
    Vehicle::VehicleTypes vehicleType;
    bool dodging;
    float drag, angularDrag;
};

class BodyBrake : public PlanetWorld, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(BodyBrake, ZeroStickBrakesByKind) {
    const BrakeCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    BodyPlan plan;
    plan.isPlayer = false;
    plan.type = c.type;
    Body b = addBody("Body", planet, plan);
    // The vehicle has to be attached before the stick calls, because the angular drag depends on
    // its type: 10 for a tank, 5 for a car.
    if (c.vehicle) {
        Vehicle* v = b.root->addComponent<Vehicle>();
        v->vehicleType = c.vehicleType;
        b.character->vehicle = v;
    }
    // Start from a rolling ball. A non-zero stick sets both drags to 0, so values found later come
    // from the zero-stick call.
    b.gravity->setVelocity(0.0f, 1.0f, true, false, false, false);
    // Stop here if the ball never spun, since the last check of this test would then say nothing
    // about the zero stick.
    ASSERT_GT(glm::length(b.rb->angularVelocity()), 0.0f);
    // The dodge is set on the character and also passed to setVelocity, so the two agree as they
    // would in one real dodge.
    b.character->isDodging = c.dodging;
    b.gravity->isKnockback = false;
    b.gravity->setVelocity(0.0f, 0.0f, false, false, c.dodging, false);

    EXPECT_EQ(b.rb->drag, c.drag);
    EXPECT_EQ(b.rb->angularDrag, c.angularDrag);
    EXPECT_FALSE(b.gravity->isKnockback);
    // A zero stick never sets a spin of its own.
    EXPECT_GT(glm::length(b.rb->angularVelocity()), 0.0f);
}

// Linear drag is 2.5 for whatever brakes, and only the angular drag tells the kinds apart. The
// dodging row expects 0 and 0, the values left by the first call, because a zero stick during a
// dodge must not brake.
INSTANTIATE_TEST_SUITE_P(
    Table, BodyBrake,
    ::testing::Values(BrakeCase{"Human", Types::HUMAN, false, Vehicle::VehicleTypes::TANK, false, 2.5f, 50.0f},
                      BrakeCase{"Tank", Types::VEHICLE, true, Vehicle::VehicleTypes::TANK, false, 2.5f, 10.0f},
                      BrakeCase{"Car", Types::VEHICLE, true, Vehicle::VehicleTypes::CAR, false, 2.5f, 5.0f},
                      BrakeCase{"Turret", Types::TURRET, false, Vehicle::VehicleTypes::TANK, false, 2.5f, 20.0f},
                      BrakeCase{"DodgingKeepsRolling", Types::HUMAN, false, Vehicle::VehicleTypes::TANK, true, 0.0f,
                                0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, SpinIsRefusedWhileIgnoringInputOrKnockedBack) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    b.gravity->ignoreVelocity = true;
    b.gravity->setVelocity(0.0f, 1.0f, true, false, false, true);
    EXPECT_EQ(b.rb->angularVelocity(), vk::Vec3(0.0f));
    // Clear the first flag, so that the second refusal can come only from the knockback.
    b.gravity->ignoreVelocity = false;
    b.gravity->isKnockback = true;
    b.gravity->setVelocity(0.0f, 1.0f, true, false, false, true);
    EXPECT_EQ(b.rb->angularVelocity(), vk::Vec3(0.0f));
}

// One stick position and the aim angle it should give. The value -1 can mark "unchanged" because
// the expected angles are wrapped to 0 or more.
struct AimCase {
    const char* name;
    float x, y;
    float modifier;
    bool isTemp;
    float expectedAim;  // -1: unchanged
};

class BodyAim : public PlanetWorld, public ::testing::WithParamInterface<AimCase> {};

TEST_P(BodyAim, AimFromStick) {
    const AimCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    // 33 is an angle that no row expects, and the flag below starts as true, so both outcomes show
    // whether setAim wrote anything.
    b.gravity->aimAngle = 33.0f;
    b.gravity->isRotatingWithCharacter = true;
    b.gravity->aimAngleModifier = c.modifier;
    b.gravity->setAim(c.x, c.y, c.isTemp);
    if (c.expectedAim < 0.0f) {
        EXPECT_EQ(b.gravity->aimAngle, 33.0f);
        EXPECT_TRUE(b.gravity->isRotatingWithCharacter);
    } else {
        EXPECT_NEAR(b.gravity->aimAngle, c.expectedAim, 1e-3f);
        EXPECT_FALSE(b.gravity->isRotatingWithCharacter);
    }
}

// The angle runs clockwise from stick up: up is 0, right 90, down 180. Left comes out as -90 and
// wraps to 270. The modifier is subtracted before the wrap, so up with a modifier of 45 gives 0 -
// 45 = -45, which becomes 315.
INSTANTIATE_TEST_SUITE_P(Table, BodyAim,
                         ::testing::Values(AimCase{"TempChangesNothing", 1.0f, 0.0f, 0.0f, true, -1.0f},
                                           AimCase{"Right", 1.0f, 0.0f, 0.0f, false, 90.0f},
                                           AimCase{"LeftWrapsTo270", -1.0f, 0.0f, 0.0f, false, 270.0f},
                                           AimCase{"ModifierWraps", 0.0f, 1.0f, 45.0f, false, 315.0f},
                                           AimCase{"Down", 0.0f, -1.0f, 0.0f, false, 180.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, TurnControlAimFollowsTheHeadingUnlessAimingOrAutoAiming) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    level->controlSetup = LevelManager::ControlSetups::TURN;
    b.gravity->aimAngleModifier = 10.0f;
    // Under turn control the aim is the look angle less the modifier: 120 - 10 = 110.
    b.gravity->setLookAngle(120.0f, false);
    EXPECT_EQ(b.gravity->lookAngle, 120.0f);
    EXPECT_EQ(b.gravity->aimAngle, 110.0f);
    EXPECT_TRUE(b.gravity->isRotatingWithCharacter);
    // With the second argument true the aim keeps its 110, where following the heading would have
    // given 40 - 10 = 30, and the aim stops rotating with the character.
    b.gravity->setLookAngle(40.0f, true);
    EXPECT_EQ(b.gravity->aimAngle, 110.0f);
    EXPECT_FALSE(b.gravity->isRotatingWithCharacter);
    // The other control setup leaves the aim alone even with the second argument false; following
    // would have given 40.
    level->controlSetup = LevelManager::ControlSetups::AIM;
    b.gravity->setLookAngle(50.0f, false);
    EXPECT_EQ(b.gravity->aimAngle, 110.0f);
    EXPECT_FALSE(b.gravity->isRotatingWithCharacter);
}

TEST_F(PlanetWorld, QuickTurnFacesAwayFromTheStick) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    struct Row {
        float x, y, lookAngle;
    };
    // The look angle is the stick's angle plus 180 and is not wrapped: left is 270, so the result
    // is 450 and not 90. Code that reads lookAngle after a quick turn must accept values above
    // 360.
    for (Row r : {Row{0.0f, 1.0f, 180.0f}, Row{1.0f, 0.0f, 270.0f}, Row{-1.0f, 0.0f, 450.0f}}) {
        b.gravity->quickTurn(r.x, r.y);
        EXPECT_EQ(b.gravity->lookAngle, r.lookAngle);
        float yaw = b.gravity->rotationTransform->localEulerAngles().y;
        // No frame is stepped, so the heading has to turn within the call. deltaAngle compares
        // modulo a full turn, which a plain difference would not: a yaw of 90 matches a look angle
        // of 450.
        EXPECT_NEAR(std::abs(vk::math::deltaAngle(yaw, r.lookAngle)), 0.0f, 1e-2f);
    }
}

// A number of frames of length dt, and whether the body should have landed by their end.
struct LandingCase {
    const char* name;
    int frames;
    float dt;
    bool landed;
};

class BodyLanding : public PlanetWorld, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(BodyLanding, RenderersShowOnceLanded) {
    const LandingCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    b.gravity->pendingVelocityAngle = vk::Vec3(1.0f, 0.0f, 0.0f);
    // The avatar stays hidden until landing, so it must be off before the first frame.
    EXPECT_FALSE(b.avatar->enabled());
    frames(c.frames, c.dt);
    EXPECT_EQ(b.gravity->hasLanded, c.landed);
    EXPECT_EQ(b.avatar->enabled(), c.landed);
    if (c.landed) {
        // Once landed, the rigid body must be free on all axes, or it could not roll.
        EXPECT_EQ(b.rb->constraints(), vk::RigidbodyConstraints::None);
    }
}

// The first three rows bracket the moment of landing: still hidden after 7 x 0.01 = 0.07 s, shown
// after 0.08 s. A change to the delay has to stay between these two or move the rows.
INSTANTIATE_TEST_SUITE_P(Table, BodyLanding,
                         ::testing::Values(LandingCase{"Hidden0_05", 5, 0.01f, false},
                                           LandingCase{"Hidden0_07", 7, 0.01f, false},
                                           LandingCase{"Shown0_08", 8, 0.01f, true},
                                           LandingCase{"ShownLater", 30, kFrame, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, LandingSpinsTheBallWithItsPendingSpin) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Bullet", planet, BodyPlan{.character = false});
    b.gravity->objectType = GravityObject::GravityObjectType::BULLET;
    b.gravity->pendingVelocityAngle = vk::Vec3(0.0f, 0.0f, 1.0f);
    // Called directly, without a frame, so neither the timer nor a collision takes part.
    b.gravity->objectHasLanded();
    EXPECT_TRUE(b.gravity->hasLanded);
    EXPECT_TRUE(b.avatar->enabled());
    // The pending spin is a direction that landing multiplies by movementSpeed: 1 on z becomes
    // movementSpeed on z.
    EXPECT_NEAR(b.rb->angularVelocity().z, b.gravity->movementSpeed, 1e-4f);
    // Landing happens once: a second call leaves the spin alone.
    b.rb->setAngularVelocity(vk::Vec3(0.0f));
    // The spin was just set to zero, so a landing that ran again would show as movementSpeed on z.
    b.gravity->objectHasLanded();
    EXPECT_EQ(b.rb->angularVelocity(), vk::Vec3(0.0f));
}

TEST_F(PlanetWorld, SpunBodyRollsFarOverTheSurfaceAndStopsWhenInputStops) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Runner", planet);
    // The height of the ball's centre when it rests on the planet, measured from the planet's
    // centre.
    const float surface = kPlanetRadius + kBallRadius;
    const int n = static_cast<int>(20.0f / kFrame);
    float path = 0.0f, worst = 0.0f;
    vk::Vec3 last = b.rb->position();
    vk::Vec3 start = last;
    for (int i = 0; i < n; ++i) {
        // The stick is given again before every frame, like one that is held down.
        b.gravity->setVelocity(0.0f, 1.0f, true, false, false, true);
        frames(1);
        vk::Vec3 p = b.rb->position();
        // Add up the short steps, because the distance from start to end shrinks again once the
        // ball passes the far side of the planet.
        path += glm::distance(p, last);
        last = p;
        // Keep the largest error of the whole run, so a short hop or dip is caught even if the
        // ball is back on the surface at the end.
        worst = std::max(worst, std::abs(distanceFromCentre(b, planet) - surface));
    }
    std::printf("[ planets ] 20 s of running: path %.2f units, %.1f degrees round the planet, worst height error %.4f\n",
                path, vk::math::angle(start, last), worst);
    RecordProperty("pathLength", std::to_string(path));
    EXPECT_LT(worst, 0.05f * surface) << "left the surface";
    // Rolling without slipping gives spin x radius: 6.25 x 0.25 units a second.
    EXPECT_GT(path, 0.8f * 6.25f * kBallRadius * 20.0f);
    // The graphics follow the ball and stand upright on the planet.
    vk::Vec3 outward = glm::normalize(b.rb->position());
    EXPECT_NEAR(glm::dot(b.gravity->graphicsTransform->up(), outward), 1.0f, 1e-3f);
    EXPECT_LT(glm::distance(b.gravity->graphicsTransform->position(), b.rb->position()), 0.05f);

    b.gravity->setVelocity(0.0f, 0.0f, false, false, false, false);
    // Thirty frames are half a second, the time the brakes get to bring the ball almost to rest.
    frames(30);
    float speed = glm::length(b.rb->velocity());
    std::printf("[ planets ] 0.5 s after letting go: %.4f units/s\n", speed);
    EXPECT_LT(speed, 0.05f);
    EXPECT_LT(glm::length(b.rb->angularVelocity()), 0.2f);
    // Braking must not lift the ball off the planet or push it in.
    EXPECT_LT(std::abs(distanceFromCentre(b, planet) - surface), 0.05f * surface);
}

}  // namespace
