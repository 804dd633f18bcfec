// Noise and alarms on one planet: who alertNearbyEnemies reaches (radius,
// walls, ignoreObstacles / ignoreAll, who never listens), the alarm trigger
// calling every enemy in its range through walls and only once when it is
// triggerOnce, its button light and the player's alarm zone.
#include <gtest/gtest.h>

#include <string>

#include "level/AlarmHitbox.h"
#include "level/AlarmTrigger.h"
#include "combat/ObstacleHitbox.h"
#include "game/GAMERULES.h"
#include "platform/core/time.h"
#include "planet_world.h"
#include "platform/render/mesh_renderer.h"

using planet_world::Body;
using planet_world::BodyPlan;
using CharacterTypes = PlayerCharacter::CharacterTypes;

namespace {

// Distance from the planet's centre to the centre of a ball resting on its surface.
constexpr float kSurface = planet_world::kPlanetRadius + planet_world::kBallRadius;

// The surface point `degrees` round the planet from the top, in the x-y plane.
vk::Vec3 around(float degrees) {
    // Measured from +y towards +x: 0 gives (0, kSurface, 0), 90 gives (kSurface, 0, 0), and
    // negative angles lie on the -x side.
    float a = glm::radians(degrees);
    return vk::Vec3(std::sin(a), std::cos(a), 0.0f) * kSurface;
}

// Any one of the four signs counts, so the tests do not depend on whether a unit follows at once,
// after a delay, or already has a target.
bool alerted(const PlayerCharacter& c) {
    return c.attackTarget || c.isFollowingPlayer || c.isFollowDelayed || c.isFollowingTarget;
}

// One planet at the origin with the player at the bottom, so that noises and alarms at the top
// have the whole planet between them and the player.
class AlertWorld : public planet_world::PlanetWorld {
protected:
    // The base set-up comes first, and the planet must exist before unit() dereferences it.
    void SetUp() override {
        PlanetWorld::SetUp();
        planet = &addPlanet(vk::Vec3(0.0f));
        player = &unit("Player", true, CharacterTypes::HUMAN, 180.0f);
    }

    // A unit standing `degrees` round from the top, its hitbox a small sphere.
    PlayerCharacter& unit(const std::string& name, bool isPlayer, CharacterTypes type, float degrees) {
        BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.type = type;
        plan.up = around(degrees);
        Body b = makeBody(name, *planet, plan);
        // The links between gravity body, character, level and hitbox are set by hand here.
        b.gravity->playerCharacter = b.character;
        b.character->manager = level;
        auto* hitbox = b.character->hitbox->gameObject().addComponent<vk::SphereCollider>();
        hitbox->setRadius(0.3f);
        b.character->characterHitbox = hitbox;
        // The level is told who the player is; a second unit made with isPlayer would replace the
        // first.
        if (isPlayer) level->playerCharacterClass = b.character;
        return *b.character;
    }

    // A wall across the line from the top to `degrees` round, half way.
    void wallBefore(float degrees) {
        // The midpoint of the straight chord, not of the arc. The box is not rotated and its thin
        // side lies along x, so it suits small angles, where the line from the top runs almost
        // along x.
        vk::Vec3 mid = (around(0.0f) + around(degrees)) * 0.5f;
        vk::GameObject& o = scene().createObject("Wall");
        o.transform().setPosition(mid);
        o.setLayer(vk::layers::kObstacles);
        o.addComponent<vk::BoxCollider>()->setSize(vk::Vec3(0.2f, 2.0f, 2.0f));
        o.addComponent<ObstacleHitbox>();
    }

    // Makes a bare trigger with neither zone nor button; tests that need one add it to the same
    // object.
    AlarmTrigger& alarm(float degrees, float range) {
        vk::GameObject& o = scene().createObject("Alarm");
        o.transform().setPosition(around(degrees));
        AlarmTrigger* t = o.addComponent<AlarmTrigger>();
        t->alarmRange = range;
        return *t;
    }

    planet_world::Planet* planet = nullptr;
    PlayerCharacter* player = nullptr;
};

struct NoiseCase {
    const char* name;
    float enemyDegrees;   // round from the noise at the top
    bool wall;            // a wall between the noise and the enemy
    float radius;
    bool ignoreObstacles;
    bool ignoreAll;
    bool expectAlerted;
};

class NoiseTest : public AlertWorld, public ::testing::WithParamInterface<NoiseCase> {};

// The wall has to stand before the noise is made. The far-side row sets both ignore flags and
// still expects no alert, so these flags lift the obstacle check but not the radius.
TEST_P(NoiseTest, NoiseReachesTheEnemiesItShould) {
    const NoiseCase& c = GetParam();
    PlayerCharacter& enemy = unit("Enemy", false, CharacterTypes::HUMAN, c.enemyDegrees);
    if (c.wall) wallBefore(c.enemyDegrees);
    level->alertNearbyEnemies(around(0.0f), c.radius, c.ignoreObstacles, c.ignoreAll, true, true);
    EXPECT_EQ(alerted(enemy), c.expectAlerted);
    EXPECT_FALSE(alerted(*player)) << "the player is never alerted";
}

// 20 degrees round is about 2.7 units away.
INSTANTIATE_TEST_SUITE_P(
    Table, NoiseTest,
    ::testing::Values(NoiseCase{"InRangeInTheOpen", 20.0f, false, 3.5f, false, false, true},
                      NoiseCase{"OutOfRange", 20.0f, false, 2.0f, false, false, false},
                      NoiseCase{"BehindAWall", 20.0f, true, 3.5f, false, false, false},
                      NoiseCase{"BehindAWallIgnoringObstacles", 20.0f, true, 3.5f, true, false, true},
                      NoiseCase{"BehindAWallIgnoringAll", 20.0f, true, 3.5f, false, true, true},
                      NoiseCase{"FarSideOfThePlanet", 180.0f, false, 3.5f, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The units stand at most 15 degrees from the noise and obstacles are ignored, so neither distance
// nor cover can explain a difference: kind and being alive decide.
TEST_F(AlertWorld, FlyersTurretsTheDeadAndTheAlreadyAlertedAreLeftAlone) {
    PlayerCharacter& soldier = unit("Soldier", false, CharacterTypes::HUMAN, 10.0f);
    PlayerCharacter& tank = unit("Tank", false, CharacterTypes::VEHICLE, 15.0f);
    PlayerCharacter& heli = unit("Heli", false, CharacterTypes::AIR, 12.0f);
    PlayerCharacter& turret = unit("Turret", false, CharacterTypes::TURRET, -10.0f);
    PlayerCharacter& dead = unit("Dead", false, CharacterTypes::HUMAN, -15.0f);
    dead.isAlive = false;
    level->alertNearbyEnemies(around(0.0f), 5.0f, true, true, false, false);
    EXPECT_TRUE(alerted(soldier));
    EXPECT_TRUE(alerted(tank));
    EXPECT_FALSE(alerted(heli));
    EXPECT_FALSE(alerted(turret));
    EXPECT_FALSE(alerted(dead));
}

// At 20 degrees the near enemy is about 2.7 units away, inside the range of 4. At 90 degrees the
// distance is the surface radius times the square root of two, far outside it.
TEST_F(AlertWorld, AlarmCallsEveryEnemyInItsRangeThroughWalls) {
    PlayerCharacter& nearBehindWall = unit("Near", false, CharacterTypes::HUMAN, 20.0f);
    PlayerCharacter& far = unit("Far", false, CharacterTypes::HUMAN, 90.0f);
    wallBefore(20.0f);
    AlarmTrigger& t = alarm(0.0f, 4.0f);
    level->triggerAlarm(t);
    EXPECT_TRUE(t.alarmTriggered);
    EXPECT_TRUE(alerted(nearBehindWall));
    EXPECT_FALSE(alerted(far));
}

struct RepeatCase {
    const char* name;
    bool triggerOnce;
    bool expectSecondAlert;
};

class AlarmRepeatTest : public AlertWorld, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(AlarmRepeatTest, TriggerOnceAlarmGoesOffOnlyOnce) {
    AlarmTrigger& t = alarm(0.0f, 4.0f);
    t.triggerOnce = GetParam().triggerOnce;
    level->triggerAlarm(t);
    // Created between the two alarms, so it can only have been alerted by the second one.
    PlayerCharacter& latecomer = unit("Latecomer", false, CharacterTypes::HUMAN, 15.0f);
    level->triggerAlarm(t);
    EXPECT_EQ(alerted(latecomer), GetParam().expectSecondAlert);
}

INSTANTIATE_TEST_SUITE_P(Modes, AlarmRepeatTest,
                         ::testing::Values(RepeatCase{"Once", true, false}, RepeatCase{"Again", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertWorld, AlarmWithoutAZoneBecomesTriggerOnce) {
    AlarmTrigger& loose = alarm(0.0f, 4.0f);
    AlarmTrigger& zoned = alarm(5.0f, 4.0f);
    // The zone must be linked before the frame runs, since that frame is where an alarm without a
    // zone turns into a triggerOnce one.
    zoned.gameObject().addComponent<AlarmHitbox>()->alarmTrigger = &zoned;
    frames(1);
    EXPECT_TRUE(loose.triggerOnce);
    EXPECT_FALSE(zoned.triggerOnce);
}

TEST_F(AlertWorld, PressedButtonStaysLitForFiveSeconds) {
    AlarmTrigger& t = alarm(0.0f, 4.0f);
    auto* button = t.gameObject().addComponent<vk::MeshRenderer>();
    t.buttonRenderer = button;
    // Two separate materials, so comparing pointers tells which one the button shows.
    t.buttonMaterialDefault = std::make_shared<vk::Material>();
    t.buttonMaterialAlerted = std::make_shared<vk::Material>();
    frames(1);
    t.activateTrigger();
    EXPECT_EQ(button->sharedMaterial(), t.buttonMaterialAlerted.get());
    frames(240);  // 4 s
    EXPECT_TRUE(t.triggerCD);
    // Together with the 240 frames above this makes 310, about 5.17 s, just past the five seconds.
    frames(70);
    EXPECT_FALSE(t.triggerCD);
    EXPECT_EQ(button->sharedMaterial(), t.buttonMaterialDefault.get());
}

TEST_F(AlertWorld, PlayerWalkingIntoTheZoneRaisesTheAlarmAndHaltsTheGuard) {
    PlayerCharacter& guard = unit("Guard", false, CharacterTypes::HUMAN, 20.0f);
    PlayerCharacter& other = unit("Other", false, CharacterTypes::HUMAN, 30.0f);
    AlarmTrigger& t = alarm(0.0f, 4.0f);
    auto* zone = t.gameObject().addComponent<AlarmHitbox>();
    zone->alarmTrigger = &t;
    // This character is the one that the zone halts on entry and frees again on exit.
    zone->characterObject = &guard;
    zone->manager = level;
    vk::Collider& playerBall = *player->gravityObject->gravityCollider.get();
    vk::Collider& otherBall = *other.gravityObject->gravityCollider.get();

    // The handlers are called directly with a chosen collider, so no physics step is involved. The
    // enemy goes first, while the alarm is still untouched.
    zone->onTriggerEnter(otherBall);
    EXPECT_FALSE(t.alarmTriggered) << "only the player sets the zone off";
    zone->onTriggerEnter(playerBall);
    EXPECT_TRUE(zone->isTriggered);
    EXPECT_TRUE(t.alarmTriggered);
    EXPECT_TRUE(guard.movementPaused);
    EXPECT_TRUE(alerted(other));
    zone->onTriggerExit(playerBall);
    EXPECT_FALSE(zone->isTriggered);
    EXPECT_FALSE(guard.movementPaused);
}

TEST_F(AlertWorld, CustomButtonIgnoresThePlayer) {
    AlarmTrigger& t = alarm(0.0f, 4.0f);
    t.customTrigger = true;
    auto* zone = t.gameObject().addComponent<AlarmHitbox>();
    zone->alarmTrigger = &t;
    zone->manager = level;
    // The same call raises the alarm in the test above; here customTrigger is set and both flags
    // must stay down.
    zone->onTriggerEnter(*player->gravityObject->gravityCollider.get());
    EXPECT_FALSE(t.alarmTriggered);
    EXPECT_FALSE(zone->isTriggered);
}

TEST_F(AlertWorld, SniperAlarmChargesTheWholeWaveAfterFifteenSeconds) {
    PlayerCharacter& far = unit("Far", false, CharacterTypes::HUMAN, 120.0f);
    frames(1);  // the clock now reads one frame per step
    // No further frame runs below, so deltaTime stays the same and each updateSniperAlarm() call
    // advances the timer by this step.
    const float step = vk::Time::deltaTime();
    // The countdown is started by hand, with the timer at zero.
    level->alarmTimerPending = true;
    level->alarmTimer = 0.0f;
    while (level->alarmTimer + step < GAMERULES::sniperAlarmTimer - 0.05f) level->updateSniperAlarm();
    EXPECT_TRUE(level->alarmTimerPending);
    EXPECT_FALSE(alerted(far));
    // The loop above stops at most 0.05 s plus one step before the limit, which a few calls cover.
    // The cap of ten makes a timer that does not fire fail the test instead of hanging it.
    for (int i = 0; i < 10 && level->alarmTimerPending; ++i) level->updateSniperAlarm();
    EXPECT_FALSE(level->alarmTimerPending);
    EXPECT_TRUE(alerted(far)) << "distance does not matter";
    EXPECT_FALSE(alerted(*player));
}

}  // namespace
