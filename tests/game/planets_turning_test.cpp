// Turning of the heading and the aim after each frame, forced turns,
// knockback, backing away, and soldiers run over by a vehicle.
#include <cmath>

#include "combat/DeathHitbox.h"
#include "combat/Vehicle.h"
#include "planet_world.h"

using namespace planet_world;
using Types = PlayerCharacter::CharacterTypes;

namespace {

// Checks how the heading and the aim move towards their target angles, and what stops or overrides
// that movement. Most tests set lookAngle or aimAngle on the gravity object, step a few frames and
// read the yaw of the matching transform; forced turns and backing away are read straight after
// the call. Yaw is read as a local angle, so an aim parented to the heading is measured relative
// to it. The last part lets a separate trigger zone stand for a vehicle's front and checks when it
// hurts a soldier.
float yawOf(const vk::Transform* t) { return t->localEulerAngles().y; }

// One kind of body and the yaws it should reach in a single frame. rotateWeaponAim and
// rotatingWithCharacter select the rate of the aim.
struct TurnCase {
    const char* name;
    bool isPlayer;
    Types type;
    bool rotateWeaponAim;
    bool rotatingWithCharacter;
    float expectedHeading;  // after one frame from 0 towards 90
    float expectedAim;      // after one frame from 0 towards 90
};

class Turning : public PlanetWorld, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, HeadingAndAimTurnAtTheirRates) {
    const TurnCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    BodyPlan plan{.isPlayer = c.isPlayer, .type = c.type};
    Body b = addBody("Body", planet, plan);
    vk::GameObject& aimObject = scene().createObject("Aim", b.gravity->rotationTransform.get());
    // The aim needs a transform of its own, or its yaw could not be told apart from the heading's.
    b.gravity->aimRotationTransform = &aimObject.transform();
    b.character->rotateWeaponAim = c.rotateWeaponAim;
    // Both targets are 90 degrees away, far more than one frame's turn at the listed rates, so the
    // yaw reached shows the rate itself. Only the player's soldier gets there at once.
    b.gravity->lookAngle = 90.0f;
    b.gravity->aimAngle = 90.0f;
    b.gravity->isRotatingWithCharacter = c.rotatingWithCharacter;
    // With this step the base rate is a round number: 600 x 0.01 = 6 degrees. Fast aiming makes it
    // 6 x 1.7 = 10.2, and a vehicle's heading turns 6 x 0.35 = 2.1.
    const float dt = 0.01f;
    frames(1, dt);
    EXPECT_NEAR(yawOf(b.gravity->rotationTransform.get()), c.expectedHeading, 0.05f);
    EXPECT_NEAR(yawOf(b.gravity->aimRotationTransform.get()), c.expectedAim, 0.05f);
    EXPECT_FALSE(b.gravity->inAim) << "90 degrees away before the turn";
}

// Base = turnSpeed 1 x 600 degrees/s (x 0.35 off foot). Aim beyond 12
// degrees engages fast aiming (x 1.7). Frames of 0.01 s.
INSTANTIATE_TEST_SUITE_P(
    Table, Turning,
    ::testing::Values(TurnCase{"PlayerSoldierSnapsHeading", true, Types::HUMAN, false, false, 90.0f, 10.2f},
                      TurnCase{"EnemySoldierTurnsAtBase", false, Types::HUMAN, false, false, 6.0f, 10.2f},
                      TurnCase{"EnemyTurretAim", false, Types::HUMAN, true, false, 6.0f, 1.75f * 1.7f},
                      TurnCase{"AimWithTheCharacterNoFastAim", false, Types::HUMAN, false, true, 6.0f, 6.0f},
                      TurnCase{"PlayerVehicle", true, Types::VEHICLE, false, false, 2.1f, 0.35f * 6.0f * 1.7f},
                      TurnCase{"EnemyVehicleBaseTwiceScaled", false, Types::VEHICLE, false, false, 2.1f,
                               0.35f * 2.1f * 1.7f}),
    [](const auto& info) { return std::string(info.param.name); });

// The heading settles on its look angle and then holds it frame after frame;
// what comes after the steady frames must still be followed: a tilt that
// other code gives the heading keeps its X and Z angles under the new yaw,
// and a new look angle turns it.
TEST_F(PlanetWorld, SteadyHeadingStillFollowsATiltAndANewLookAngle) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    vk::Transform* heading = b.gravity->rotationTransform.get();
    // The aim on a transform of its own, which holds its yaw of 0.
    vk::GameObject& aimObject = scene().createObject("Aim", heading);
    b.gravity->aimRotationTransform = &aimObject.transform();
    b.gravity->lookAngle = 90.0f;
    // Three frames at the base rate would reach only 18 degrees, so this body's heading must be
    // one that snaps to its look angle.
    frames(3, 0.01f);
    EXPECT_NEAR(yawOf(heading), 90.0f, 1e-3f);
    struct Step {
        const char* name;
        vk::Vec3 tilt;  // set on the heading before the frame; x < 0: none
        float lookAngle;
        vk::Vec3 expected;
    };
    // The steps run on one body, and each starts from what the last one left: the tilt of 20 set
    // in the second step is expected in all later ones. The yaw of 45 set with it must be replaced
    // by the look angle.
    const Step steps[] = {
        {"held", {-1, 0, 0}, 90.0f, {0, 90, 0}},
        {"tilted from outside", {20, 45, 0}, 90.0f, {20, 90, 0}},
        {"tilt held", {-1, 0, 0}, 90.0f, {20, 90, 0}},
        {"new look angle", {-1, 0, 0}, 200.0f, {20, 200, 0}},
        {"back to the old one", {-1, 0, 0}, 90.0f, {20, 90, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Written straight to the transform, past the gravity object, so a heading that skips its
        // work when the look angle is unchanged has to notice this too.
        if (s.tilt.x >= 0.0f) heading->setLocalRotation(vk::math::euler(s.tilt));
        b.gravity->lookAngle = s.lookAngle;
        frames(2, 0.01f);
        const vk::Vec3 e = heading->localEulerAngles();
        EXPECT_NEAR(e.x, s.expected.x, 1e-2f);
        EXPECT_NEAR(e.y, s.expected.y, 1e-2f);
        // Brings z into -180 to 180 before comparing. A tiny negative tilt reads as 359.99; adding
        // 180, taking the remainder and subtracting 180 turns it into -0.01, which is within the
        // tolerance of 0.
        EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, s.expected.z, 1e-2f);
        EXPECT_NEAR(yawOf(&aimObject.transform()), 0.0f, 1e-2f);
    }
}

TEST_F(PlanetWorld, AimWithinTenDegreesIsInAimAndStopsFastAiming) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    // The aim starts 8 degrees from its target, inside the limit of 10. Fast aiming is switched on
    // by hand, so the frame has to switch it off.
    b.gravity->aimAngle = 8.0f;
    b.gravity->aimSpeedFast = true;
    frames(1);
    EXPECT_TRUE(b.gravity->inAim);
    EXPECT_FALSE(b.gravity->aimSpeedFast);
}

TEST_F(PlanetWorld, NoTurningWhileLockedOrDead) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet, BodyPlan{.isPlayer = false});
    b.gravity->lookAngle = 90.0f;
    struct Row {
        bool forced, joystick, alive;
    };
    // Each row has exactly one reason not to turn, and all three flags are written every time, so
    // nothing carries over. An unlocked enemy would turn about 20 degrees in these two frames.
    for (Row r : {Row{true, false, true}, Row{false, true, true}, Row{false, false, false}}) {
        b.gravity->rotationLockedForced = r.forced;
        b.gravity->rotationLockedJoystick = r.joystick;
        b.character->isAlive = r.alive;
        frames(2);
        EXPECT_NEAR(yawOf(b.gravity->rotationTransform.get()), 0.0f, 1e-3f);
    }
}

TEST_F(PlanetWorld, ForceRotationTurnsAtOnce) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet, BodyPlan{.isPlayer = false});
    vk::GameObject& aimObject = scene().createObject("Aim", b.gravity->graphicsTransform.get());
    b.gravity->aimRotationTransform = &aimObject.transform();
    // No frame is stepped in this test, so the turn has to happen inside the call. With false only
    // the heading turns and the aim keeps its yaw.
    b.gravity->forceRotation(135.0f, false);
    EXPECT_NEAR(yawOf(b.gravity->rotationTransform.get()), 135.0f, 1e-3f);
    EXPECT_NEAR(yawOf(b.gravity->aimRotationTransform.get()), 0.0f, 1e-3f);
    // With true the aim angle and the aim's transform follow too. Both have to change, or the next
    // frame would turn the aim back towards the old angle.
    b.gravity->forceRotation(200.0f, true);
    EXPECT_EQ(b.gravity->aimAngle, 200.0f);
    EXPECT_NEAR(yawOf(b.gravity->aimRotationTransform.get()), 200.0f, 1e-3f);
}

TEST_F(PlanetWorld, KnockbackSpinsAwayThenBrakes) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet, BodyPlan{.isPlayer = false});
    b.character->knockbackMultiplier = 2.0f;
    b.character->customScaling = 4.0f;
    // Six frames are 0.1 s, past the 0.08 s after which the landing table expects a landed body.
    frames(6);
    b.gravity->knockback(vk::Vec3(1.0f, 0.0f, 0.0f), 3.0f);
    EXPECT_TRUE(b.gravity->isKnockback);
    EXPECT_EQ(b.rb->drag, 0.0f);
    // Input is ignored while knocked back.
    b.gravity->setVelocity(0.0f, 1.0f, true, false, false, false);
    // The knock is a torque, so there is no spin before the next physics step. A spin here would
    // have come from the stick.
    EXPECT_EQ(b.rb->angularVelocity(), vk::Vec3(0.0f));
    frames(1, 0.02f);
    // Torque 3 x 2 / 4 = 1.5 over one 0.02 s step.
    EXPECT_GT(b.rb->angularVelocity().x, 0.0f);
    // With the step above this makes 0.12 s since the knock, by which time it must have ended. The
    // drags are then those of a soldier with a zero stick, 2.5 and 50.
    frames(5, 0.02f);
    EXPECT_FALSE(b.gravity->isKnockback);
    EXPECT_EQ(b.rb->drag, 2.5f);
    EXPECT_EQ(b.rb->angularDrag, 50.0f);

    // A frozen character is not knocked back.
    b.character->isFrozen = true;
    b.gravity->knockback(vk::Vec3(1.0f, 0.0f, 0.0f), 3.0f);
    EXPECT_FALSE(b.gravity->isKnockback);
}

TEST_F(PlanetWorld, BackingAwayIgnoresInput) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet, BodyPlan{.isPlayer = false});
    b.gravity->moveBackwards();
    EXPECT_TRUE(b.gravity->ignoreVelocity);
    // A stick spins the ball about the right axis, so the opposite axis rolls it backwards, at 4.5
    // times movementSpeed.
    vk::Vec3 expected = -b.gravity->graphicsTransform->right() * b.gravity->movementSpeed * 4.5f;
    EXPECT_LT(glm::distance(b.rb->angularVelocity(), expected), 1e-3f);
    // The stick must change nothing, because moveBackwards has set ignoreVelocity; the same spin
    // is expected again below.
    b.gravity->setVelocity(1.0f, 0.0f, true, false, false, false);
    EXPECT_LT(glm::distance(b.rb->angularVelocity(), expected), 1e-3f);
}

// Who is driving, who is in the way, and the conditions for harm. The soldier starts with 5
// hitpoints, so 4 means one hit and 5 means none.
struct RunOverCase {
    const char* name;
    bool victimIsPlayer, driverIsPlayer;
    bool moving, hasDriver, canBeRunOver;
    bool rifleArcade;
    float expectedHitpoints;
};

class RunOver : public PlanetWorld, public ::testing::WithParamInterface<RunOverCase> {};

TEST_P(RunOver, SoldierUnderAMovingVehicleTakesOneDamage) {
    const RunOverCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    level->gameStarted = true;
    if (c.rifleArcade) {
        level->isArcade = true;
        level->arcadeType = LevelManager::ArcadeTypes::RIFLE;
    }
    Body soldier = addBody("Soldier", planet, BodyPlan{.isPlayer = c.victimIsPlayer, .hitpoints = 5.0f});
    soldier.character->canBeRunOver = c.canBeRunOver;
    // The tank stands 45 degrees round the planet from the top, so its own ball does not touch the
    // soldier and only the front zone can.
    Body tank = addBody("Tank", planet,
                        BodyPlan{.isPlayer = c.driverIsPlayer, .type = Types::VEHICLE, .up = vk::Vec3(0, 1, -1)});
    auto* vehicle = tank.root->addComponent<Vehicle>();
    vehicle->hasDriver = c.hasDriver;
    tank.character->vehicle = vehicle;
    // The vehicle's front: a trigger where the soldier stands.
    vk::GameObject& front = scene().createObject("Front");
    // The front is not a child of the tank, so it stays on the soldier even when the tank starts
    // to roll.
    front.transform().setPosition(soldier.rb->position());
    auto* zone = front.addComponent<vk::SphereCollider>();
    zone->setRadius(0.4f);
    zone->setIsTrigger(true);
    auto* death = front.addComponent<DeathHitbox>();
    death->deathType = DeathHitbox::DeathTypes::VEHICLE;
    // The zone knows its vehicle only through this character, which supplies the side, the driver
    // and the movement.
    death->playerCharacter = tank.character;
    // One step to enter the trigger, one step of staying in it.
    frames(1, 0.02f);
    // The tank starts to move only after the soldier has entered the zone, so the damage has to
    // come from the step of staying in it.
    if (c.moving) tank.gravity->setVelocity(0.0f, 1.0f, true, false, false, true);
    frames(1, 0.02f);
    EXPECT_FLOAT_EQ(soldier.character->hitpoints, c.expectedHitpoints);
}

// The first two rows show harm in both directions between the sides. Each later row changes a
// single condition of the first row, and that alone must prevent the damage.
INSTANTIATE_TEST_SUITE_P(
    Table, RunOver,
    ::testing::Values(RunOverCase{"PlayerDrivesOverEnemy", false, true, true, true, true, false, 4.0f},
                      RunOverCase{"EnemyDrivesOverPlayer", true, false, true, true, true, false, 4.0f},
                      RunOverCase{"EnemyOverEnemyNothing", false, false, true, true, true, false, 5.0f},
                      RunOverCase{"StandingStillNothing", false, true, false, true, true, false, 5.0f},
                      RunOverCase{"NoDriverNothing", false, true, true, false, true, false, 5.0f},
                      RunOverCase{"CannotBeRunOver", false, true, true, true, false, false, 5.0f},
                      RunOverCase{"RifleArcadeNothing", false, true, true, true, true, true, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
