// What bodies do to each other and to what they touch: the dodge sweep,
// enemies held still against the player, bullets landing, the places and
// obstacles the player's soldier reaches, and the obstacle probe.
#include <cmath>

#include "combat/ObstacleHitbox.h"
#include "combat/Vehicle.h"
#include "level/CrateSpawningArea.h"
#include "planet_world.h"
#include "planets/RayCaster.h"

using namespace planet_world;
using Types = PlayerCharacter::CharacterTypes;

namespace {

// A point on the planet's surface circle through the top, `along` units
// (arc) towards +z.
vk::Vec3 onSurface(float along) {
    // Arc length over radius gives the angle in radians. The radius includes the ball's, so the
    // result is where a resting ball's centre lies: 0 is the top of the planet, and negative
    // values go towards -z.
    float a = along / (kPlanetRadius + kBallRadius);
    return (kPlanetRadius + kBallRadius) * vk::Vec3(0.0f, std::cos(a), std::sin(a));
}

// One dodge through a victim that starts with 100 hitpoints. The victim is on the side opposite to
// the dodger's, and abilityLevel is the upgrade level used while the dodge deals its damage.
struct DodgeCase {
    const char* name;
    bool dodgerIsPlayer;
    bool dodging;
    bool victimAlive;
    bool arcade;
    int abilityLevel;
    float expectedHitpoints;
};

class DodgeSweep : public PlanetWorld, public ::testing::WithParamInterface<DodgeCase> {};

// The dodger sweeps through the victim on two physics steps of one dodge.
TEST_P(DodgeSweep, VictimDamagedOncePerDodge) {
    const DodgeCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    level->isArcade = c.arcade;
    level->getCharacterUpgrades().abilityEffect = c.abilityLevel;
    // The dodger starts 2 units away, so the two bodies do not touch during the settling frame.
    Body dodger = addBody("Dodger", planet, BodyPlan{.isPlayer = c.dodgerIsPlayer, .up = onSurface(-2.0f)});
    Body victim = addBody("Victim", planet, BodyPlan{.isPlayer = !c.dodgerIsPlayer});
    frames(1);
    // Put the victim back on the exact top, in the middle of the stretch that is swept below.
    victim.rb->setPosition(onSurface(0.0f));
    victim.character->isAlive = c.victimAlive;
    dodger.character->isDodging = c.dodging;

    // Each pass covers the same stretch from -0.6 to 0.6, with the victim at 0. Both positions are
    // set again for each pass, and fixedUpdate is called directly so that no physics step moves
    // the bodies in between. The second pass must find the victim already listed and spare it: the
    // result is 90, not 80.
    for (int sweep = 0; sweep < 2; ++sweep) {
        dodger.rb->setPosition(onSurface(0.6f));
        dodger.gravity->lastPos = onSurface(-0.6f);
        dodger.gravity->fixedUpdate();
    }
    // Reset before the checks, because a failing ASSERT leaves the test at once and would skip a
    // reset placed after it.
    level->getCharacterUpgrades().abilityEffect = 0;

    EXPECT_FLOAT_EQ(victim.character->hitpoints, c.expectedHitpoints);
    // Lost hitpoints and an entry in the hit list go together: a victim that is spared must not be
    // listed either.
    bool hit = c.expectedHitpoints < 100.0f;
    ASSERT_EQ(dodger.character->abilityCharactersHit.size(), hit ? 1u : 0u);
    if (hit) {
        EXPECT_EQ(dodger.character->abilityCharactersHit[0].get(), victim.character);
    }
    EXPECT_FLOAT_EQ(dodger.character->hitpoints, 100.0f) << "a dodger never hits itself";
}

// The plain dodge takes 10 hitpoints, and upgrade level 2 takes 11. The last three rows each
// remove one condition from the first: the dodge itself, a living victim, and the arcade rules.
INSTANTIATE_TEST_SUITE_P(
    Table, DodgeSweep,
    ::testing::Values(DodgeCase{"PlayerDodge", true, true, true, true, 0, 90.0f},
                      DodgeCase{"PlayerDodgeUpgraded", true, true, true, true, 2, 89.0f},
                      // The enemy's 2 reaches the player times 5 under arcade rules.
                      DodgeCase{"EnemyDodge", false, true, true, true, 0, 90.0f},
                      DodgeCase{"NotDodging", true, false, true, true, 0, 100.0f},
                      DodgeCase{"DeadVictim", true, true, false, true, 0, 100.0f},
                      DodgeCase{"CampaignRules", true, true, true, false, 0, 100.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, DodgeSweepLeavesCharactersBehindTheDodgerAlone) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    level->isArcade = true;
    Body dodger = addBody("Dodger", planet, BodyPlan{.up = onSurface(-2.0f)});
    Body bystander = addBody("Bystander", planet, BodyPlan{.isPlayer = false});
    frames(1);
    // The swept stretch begins at -0.6, so this body is 0.9 units behind it, more than two ball
    // radii, and must not be hit.
    bystander.rb->setPosition(onSurface(-1.5f));
    dodger.character->isDodging = true;
    dodger.rb->setPosition(onSurface(0.6f));
    dodger.gravity->lastPos = onSurface(-0.6f);
    dodger.gravity->fixedUpdate();
    EXPECT_FLOAT_EQ(bystander.character->hitpoints, 100.0f);
}

// What an enemy touches and whether that holds it in place. With otherIsPlayer false, the body
// called Player is a second enemy.
struct FreezeCase {
    const char* name;
    bool gameStarted;
    bool otherIsPlayer;
    bool playerDrives;  // the player is a vehicle with a driver
    bool frozen;
};

class HeldAgainstPlayer : public PlanetWorld, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(HeldAgainstPlayer, EnemyTouchingThePlayerFreezesUntilReleased) {
    const FreezeCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    level->gameStarted = c.gameStarted;
    BodyPlan playerSpec{.isPlayer = c.otherIsPlayer, .up = onSurface(0.0f)};
    if (c.playerDrives) playerSpec.type = Types::VEHICLE;
    Body player = addBody("Player", planet, playerSpec);
    Vehicle* vehicle = nullptr;
    if (c.playerDrives) {
        // The driver and the link from character to vehicle are set before the first frame, so the
        // first contact already sees a driven vehicle.
        vehicle = player.root->addComponent<Vehicle>();
        vehicle->hasDriver = true;
        player.character->vehicle = vehicle;
    }
    // An arc of 0.49 is just under two ball radii of 0.25, so the balls touch from the start.
    Body enemy = addBody("Enemy", planet, BodyPlan{.isPlayer = false, .up = onSurface(0.49f)});
    frames(3);

    EXPECT_EQ(enemy.hitbox->isFrozen, c.frozen);
    // The flag and the rigid body's constraint must agree; a flag without the constraint would let
    // the player push the enemy along.
    EXPECT_EQ(enemy.rb->constraints() == vk::RigidbodyConstraints::FreezePosition, c.frozen);
    EXPECT_FALSE(player.hitbox->isFrozen);
    // Before the game starts the contact has no effect, so there is no change of material to
    // check.
    if (!c.gameStarted) return;
    // An enemy that touched another character slides off it from now on.
    EXPECT_EQ(enemy.ball->material(), level->slipperyMaterial);
    // The player keeps its grip while the enemy slides. When both are enemies, both become
    // slippery.
    EXPECT_EQ(player.ball->material() == level->slipperyMaterial, !c.otherIsPlayer);
    if (!c.frozen) return;
    // The enemy remembers whom it touched only when that is a driven vehicle, because its release
    // then depends on the driver and not just on the distance.
    EXPECT_EQ(enemy.hitbox->collidedVehicle.get(), c.playerDrives ? player.character : nullptr);

    if (c.playerDrives) {
        // Still touching, but the vehicle's driver got out.
        frames(2);
        EXPECT_TRUE(enemy.hitbox->isFrozen);
        // The bodies still touch here, so losing the driver has to be enough to release the enemy.
        vehicle->hasDriver = false;
        frames(1);
    } else {
        frames(2);
        EXPECT_TRUE(enemy.hitbox->isFrozen) << "still touching";
        // Three units of arc are far beyond contact, so the release must come from the separation.
        player.rb->setPosition(onSurface(3.0f));
        frames(3);
    }
    // A release undoes all of it: the flag, the position constraint and the slippery material. If
    // one stayed behind, the enemy would remain stuck or keep sliding.
    EXPECT_FALSE(enemy.hitbox->isFrozen);
    EXPECT_EQ(enemy.rb->constraints(), vk::RigidbodyConstraints::None);
    EXPECT_EQ(enemy.ball->material(), level->gravityMaterial);
}

INSTANTIATE_TEST_SUITE_P(Table, HeldAgainstPlayer,
                         ::testing::Values(FreezeCase{"UntilTheySeparate", true, true, false, true},
                                           FreezeCase{"UntilTheVehicleLosesItsDriver", true, true, true, true},
                                           FreezeCase{"TwoEnemiesOnlySlide", true, false, false, false},
                                           FreezeCase{"NothingBeforeTheGameStarts", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, BulletLandsOnItsFirstCollisionOnceTheGameRuns) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    struct Row {
        bool gameStarted;
        bool landed;
    };
    int i = 0;
    for (Row r : {Row{true, true}, Row{false, false}}) {
        level->gameStarted = r.gameStarted;
        // The second bullet starts to one side of the first, and each is disposed of at the end of
        // its pass, so they do not collide with each other.
        Body bullet = addBody("Bullet" + std::to_string(i), planet,
                              BodyPlan{.character = false, .up = vk::Vec3(0.0f, 1.0f, 0.3f * static_cast<float>(i))});
        bullet.gravity->objectType = GravityObject::GravityObjectType::BULLET;
        ++i;
        // Two frames are about 0.033 s. The landing table of the body tests still expects a hidden
        // body after 0.07 s, so a landing here comes from the collision and not from the timer.
        frames(2);
        EXPECT_EQ(bullet.gravity->hasLanded, r.landed) << "game started " << r.gameStarted;
        bullet.gravity->dispose(true);
    }
}

// One thing placed where the body stands. crateArea chooses between a crate area and an obstacle,
// and the three obstacle flags are read only for an obstacle.
struct ReachCase {
    const char* name;
    bool isPlayer;
    bool crateArea;
    bool destructible, explodable, mainObjective;
    bool areaEntered, obstacleDestroyed;
};

class PlayerReaches : public PlanetWorld, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PlayerReaches, PlacesAndObstaclesThePlayerTouches) {
    const ReachCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    level->gameStarted = true;
    Body body = addBody("Body", planet, BodyPlan{.isPlayer = c.isPlayer});
    vk::GameObject& place = scene().createObject("Place");
    place.transform().setPosition(onSurface(0.0f));
    auto* zone = place.addComponent<vk::SphereCollider>();
    zone->setRadius(0.6f);
    // As a trigger, the zone reports the body without pushing it away.
    zone->setIsTrigger(true);
    CrateSpawningArea* area = c.crateArea ? place.addComponent<CrateSpawningArea>() : nullptr;
    // A checked reference, because the obstacle may be gone when it is read after the frames; a
    // raw pointer would dangle.
    vk::Ref<ObstacleHitbox> obstacle;
    if (!c.crateArea) {
        ObstacleHitbox* o = place.addComponent<ObstacleHitbox>();
        o->isDestructable = c.destructible;
        o->isExplodable = c.explodable;
        o->isMainObjective = c.mainObjective;
        obstacle = o;
    }
    frames(3);
    if (area) {
        EXPECT_EQ(area->playerEntered, c.areaEntered);
    }
    if (!c.crateArea) {
        // A broken obstacle takes its object away with it.
        EXPECT_EQ(!obstacle || obstacle->isDestroyed, c.obstacleDestroyed);
    }

    // Four units are well outside the zone's radius of 0.6 plus the ball's, so the body has left
    // it.
    body.rb->setPosition(onSurface(4.0f));
    frames(3);
    if (area) {
        EXPECT_FALSE(area->playerEntered) << "leaving tells the area";
    }
}

// An obstacle breaks only if the player touches it and it is destructible, not explodable and not
// a main objective. The rows after BreakableObstacle show that failing one of these is enough to
// keep it whole.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerReaches,
    ::testing::Values(ReachCase{"CrateArea", true, true, false, false, false, true, false},
                      ReachCase{"CrateAreaIgnoresEnemies", false, true, false, false, false, false, false},
                      ReachCase{"BreakableObstacle", true, false, true, false, false, false, true},
                      ReachCase{"ExplosiveObstacleStays", true, false, true, true, false, false, false},
                      ReachCase{"ObjectiveStays", true, false, true, false, true, false, false},
                      ReachCase{"SolidObstacleStays", true, false, false, false, false, false, false},
                      ReachCase{"EnemyBreaksNothing", false, false, true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RescueReminder, OneLineNamingWhatIsMissing) {
    struct Row {
        bool targets;
        float missing;
        const char* text;
    };
    // A count of exactly 1 takes the singular, and the float is written without decimals: 3.0
    // becomes "3".
    for (Row r : {Row{false, 1.0f, "Rescue 1 more hostage"}, Row{false, 3.0f, "Rescue 3 more hostages"},
                  Row{true, 1.0f, "Destroy 1 more target"}, Row{true, 2.0f, "Destroy 2 more targets"}})
        EXPECT_EQ(GravityHitbox::rescueReminder(r.targets, r.missing), r.text);
}

// What stands along the probe line and the answer expected. Several things can be placed in one
// row, and the order of their distances decides which is met first.
struct ProbeCase {
    const char* name;
    float wallAt;       // along the probe line; < 0: none
    bool wallBreakable;
    float characterAt;  // < 0: none
    float boxAt;        // < 0: none
    bool lookForBox;
    bool detectTarget;
    bool blocked;
};

class ObstacleProbe : public PlanetWorld, public ::testing::WithParamInterface<ProbeCase> {};

// A caster with probe points every unit along +z, far from any planet.
TEST_P(ObstacleProbe, BlockedWhenAWallComesFirst) {
    const ProbeCase& c = GetParam();
    const vk::Vec3 origin(50.0f, 0.0f, 0.0f);
    vk::GameObject& casterObject = scene().createObject("Caster");
    casterObject.transform().setPosition(origin);
    auto* caster = casterObject.addComponent<RayCaster>();
    // The points are children of the caster, so their local z is the distance along the line. They
    // run from 0 to 6, past the probe's end at 5.5.
    for (int i = 0; i <= 6; ++i) {
        vk::GameObject& p = scene().createObject("Point" + std::to_string(i), &casterObject.transform());
        p.transform().setLocalPosition(vk::Vec3(0.0f, 0.0f, static_cast<float>(i)));
        caster->points.emplace_back(&p.transform());
    }
    // Places a thin box across the line and returns its object, so that the caller can add the
    // hitbox that gives it a meaning. It is 0.2 deep: one placed at 2.5 fills 2.4 to 2.6.
    auto place = [&](const char* name, float at) -> vk::GameObject& {
        vk::GameObject& g = scene().createObject(name);
        g.transform().setPosition(origin + vk::Vec3(0.0f, 0.0f, at));
        g.addComponent<vk::BoxCollider>()->setSize(vk::Vec3(1.0f, 1.0f, 0.2f));
        return g;
    };
    vk::GameObject& shooterObject = scene().createObject("Shooter");
    auto* shooter = shooterObject.addComponent<PlayerCharacter>();
    if (c.wallAt >= 0.0f) place("Wall", c.wallAt).addComponent<ObstacleHitbox>()->isDestructable = c.wallBreakable;
    if (c.boxAt >= 0.0f) place("Box", c.boxAt).addComponent<ObstacleHitbox>()->willTriggerAim = true;
    if (c.characterAt >= 0.0f) {
        vk::GameObject& enemyObject = scene().createObject("Enemy");
        auto* enemy = enemyObject.addComponent<PlayerCharacter>();
        // The hitbox sits on an object of its own and leads to the character only through this
        // pointer.
        place("EnemyHitbox", c.characterAt).addComponent<CharacterHitbox>()->playerCharacter = enemy;
    }
    // The shooter's own hitbox on the way never counts as a character seen.
    place("OwnHitbox", 0.1f).addComponent<CharacterHitbox>()->playerCharacter = shooter;

    bool result = caster->detectObstacle(origin, origin + vk::Vec3(0.0f, 0.0f, 5.5f), false, shooter, 0.15f,
                                         c.lookForBox, c.detectTarget);
    EXPECT_EQ(result, c.blocked);
}

// If nothing counts, the probe returns detectTarget. Rows that expect a hit ask for the opposite
// of it, so they cannot pass by falling through: CharacterBeforeWall passes true and expects
// false. In WallBeforeCharacter both things lie between points 1 and 2, at 1.5 and 1.7, so the
// nearer one must win within a single leg as well.
INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleProbe,
    ::testing::Values(ProbeCase{"NothingGivesTheDefaultFalse", -1, false, -1, -1, false, false, false},
                      ProbeCase{"NothingGivesTheDefaultTrue", -1, false, -1, -1, false, true, true},
                      ProbeCase{"WallAhead", 2.5f, false, -1, -1, false, false, true},
                      ProbeCase{"WallRightInFrontNeverBlocks", 0.5f, false, -1, -1, false, false, false},
                      ProbeCase{"BreakableWallDoesNotBlock", 2.5f, true, -1, -1, false, false, false},
                      ProbeCase{"CharacterBeforeWall", 2.7f, false, 1.5f, -1, false, true, false},
                      ProbeCase{"WallBeforeCharacter", 1.5f, false, 1.7f, -1, false, false, true},
                      ProbeCase{"CharacterSeenInTheFirstSegment", -1, false, 0.5f, -1, false, true, false},
                      ProbeCase{"BoxFound", -1, false, -1, 2.5f, true, true, false},
                      ProbeCase{"WallBeforeBox", 1.5f, false, -1, 3.5f, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
