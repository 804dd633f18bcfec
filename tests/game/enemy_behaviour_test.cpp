// Enemy behaviour on one planet: patrol routes, noticing the player, the
// reaction delay, the chase and the stop to attack, giving up at the leash,
// side-stepping a blocking unit and backing away from a live hazard. The
// world is the planet fixture with a player and a few enemies set up by hand
// (no templates); where an enemy must walk, a straight-line path follower
// stands in for the navigation graph.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "combat/HazardObject.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Weapon.h"
#include "planet_world.h"
#include "planets/AstarAI.h"
#include "planets/Waypoint.h"
#include "platform/core/time.h"
#include "platform/random.h"

using namespace planet_world;
using Types = PlayerCharacter::CharacterTypes;

namespace {

// Height of a resting ball's centre above the planet's centre. Placing waypoints and grenades at
// this height makes distances to a character plain chords along the surface, with no extra offset
// in height.
constexpr float kSurface = kPlanetRadius + kBallRadius;

// Points on the planet by the angle (radians) from the north pole along the
// enemy's forward (+z) axis: positive is in front of an enemy at the pole.
vk::Vec3 upAt(float angle, float sideways = 0.0f) {
    // With sideways at 0 the vector is already unit length and lies exactly at the given angle, so
    // 3.0 (just short of pi) is nearly the opposite pole. A non-zero sideways leans the point
    // towards x before normalizing, so the true angle from the pole is then no longer exactly the
    // one passed.
    return glm::normalize(vk::Vec3(std::sin(sideways), std::cos(angle), std::sin(angle)));
}
// The angle whose chord between two balls on the surface is `distance`.
float angleForDistance(float distance) { return 2.0f * std::asin(distance / (2.0f * kSurface)); }

// Steers like the path follower without a graph: the next path point is the
// follow target itself, and a patrol leg ends within half a unit of it.
class StraightFollower : public vk::Component {
public:
    // Must be set before the first fixed step, because fixedUpdate dereferences it without a
    // check; follow() does this right after adding the component.
    PlayerCharacter* character = nullptr;
    // Waypoints in the order the enemy got to them, with repeats when the route wraps round.
    std::vector<Waypoint*> reached;

    // Redone on each physics step, so a moving target such as the player's ball is tracked without
    // any path being stored. With no target or a dead character, the path fields keep their last
    // values.
    void fixedUpdate() override {
        PlayerCharacter& c = *character;
        vk::Transform* target = c.followTarget.get();
        if (!target || !c.isAlive) return;
        c.isFollowingPath = true;
        c.pathPosition = target->position();
        c.checkPathAngle();
        // Only a plain patrol leg may end here. While the enemy is after the player or another
        // target, or a waypoint is still pending, coming close to the target must not advance the
        // route.
        bool patrolling = !c.isFollowingPlayer && !c.isFollowingTarget && !c.waypointPending;
        vk::Vec3 at = c.gravityObject->physicsTransform->position();
        if (patrolling && glm::distance(at, target->position()) < 0.5f) {
            // Recorded before followNextWaypoint, which replaces currentWaypoint; the other way
            // round the list would hold the waypoint being left for, not the one reached.
            reached.push_back(c.currentWaypoint.get());
            c.followNextWaypoint(false);
        }
    }
};

class EnemyWorld : public PlanetWorld {
protected:
    // The base set-up runs first, since the rest builds on its scene and level. The fixed seed
    // makes random choices, such as the randomized route, the same on each run, and the level
    // flags put every test in a started, non-arcade level unless it changes them.
    void SetUp() override {
        PlanetWorld::SetUp();
        vk::Random::seed(7);
        planet = &addPlanet(vk::Vec3(0.0f));
        level->gameStarted = true;
        level->levelStarted = true;
        level->isArcade = false;
        level->levelType = LevelManager::LevelTypes::ESCAPE;
    }

    // Besides building the body, this registers the character as the level's player, so a test
    // calls it before it alerts an enemy or runs frames.
    Body addPlayer(const vk::Vec3& up) {
        BodyPlan plan;
        plan.up = up;
        Body b = addBody("Player", *planet, plan);
        b.character->manager = level;
        b.character->aimTransform = b.gravity->rotationTransform;
        b.character->isSetup = true;
        level->playerCharacterClass = b.character;
        return b;
    }

    // An enemy at `up`, facing along its forward (+z at the pole), not alerted.
    Body addEnemy(const std::string& name, const vk::Vec3& up, float speed = 2.0f) {
        BodyPlan plan;
        plan.isPlayer = false;
        plan.up = up;
        Body b = addBody(name, *planet, plan);
        PlayerCharacter& c = *b.character;
        c.manager = level;
        c.aimTransform = b.gravity->rotationTransform;
        // Start and path positions both begin at the body's own position, so the enemy has no
        // leftover goal at the world origin to head for before a test gives it one.
        c.startPosition = b.rb->position();
        c.pathPosition = b.rb->position();
        c.isSetup = true;
        c.isIdle = true;
        b.gravity->movementSpeed = speed;
        // Registers the enemy in the level's character list. Several tests put two enemies there,
        // and each new one is appended without disturbing the earlier ones.
        level->characters.emplace_back(b.character);
        return b;
    }

    // A standing soldier's hitbox, which the look-ahead probes (cast half a
    // unit above the ball) meet.
    void giveHitbox(Body& b) {
        vk::GameObject& hitboxObject = b.character->hitbox->gameObject();
        hitboxObject.transform().setLocalPosition(vk::Vec3(0.0f, 0.5f, 0.0f));
        auto* box = hitboxObject.addComponent<vk::BoxCollider>();
        box->setSize(vk::Vec3(0.5f, 1.2f, 0.5f));
        // A trigger, so the box can be met by a probe without physically pushing the balls of
        // other characters.
        box->setIsTrigger(true);
    }

    // Links the weapon to the character and sets the same pistol type on both, so the two agree.
    // The range given here is what the attack, turret and leash tests measure their distances
    // against.
    Weapon* arm(Body& enemy, float range) {
        Weapon* w = enemy.root->addComponent<Weapon>();
        w->weaponType = PlayerCharacter::HumanWeapons::PISTOL;
        w->weaponBulletType = Weapon::WeaponType::RANGED;
        w->weaponVisionRange = range;
        w->bulletRadius = 0.05f;
        enemy.character->weapon = w;
        enemy.character->humanWeapon = PlayerCharacter::HumanWeapons::PISTOL;
        enemy.character->secondaryAttackType = PlayerCharacter::SecondaryAttacks::UNSET;
        return w;
    }

    // Returns the follower so that a test can read its reached list; tests that only need the
    // enemy to move ignore the result.
    StraightFollower* follow(Body& enemy) {
        auto* f = enemy.root->addComponent<StraightFollower>();
        f->character = enemy.character;
        return f;
    }

    Waypoint* addWaypoint(const vk::Vec3& up, float stop = 0.0f) {
        vk::GameObject& g = scene().createObject("Waypoint");
        // The direction is normalized and the point put at ball-centre height, so the half-unit
        // arrival check in StraightFollower can be met by a ball rolling on the surface.
        g.transform().setPosition(glm::normalize(up) * kSurface);
        auto* w = g.addComponent<Waypoint>();
        w->stopDuration = stop;
        return w;
    }

    // A wall standing on the surface at `up`, across the forward axis.
    ObstacleHitbox* addWall(const vk::Vec3& up, const vk::Vec3& size = {3.0f, 2.0f, 0.2f}) {
        // Only the direction of `up` matters, as it is normalized and the planet sits at the
        // origin. That is why a world position, as in the side-step test, works as well as a
        // result of upAt.
        vk::GameObject& g = scene().createObject("Wall");
        vk::Vec3 n = glm::normalize(up);
        g.transform().setPosition(n * kPlanetRadius);
        // Turns the wall's y axis to the local vertical. The size is therefore width across the
        // path, height and thickness: by default 3 wide, 2 high and 0.2 thick.
        g.transform().setRotation(vk::math::fromToRotation(vk::math::kUp, n));
        g.setLayer(vk::layers::kObstacles);
        auto* box = g.addComponent<vk::BoxCollider>();
        box->setSize(size);
        auto* hb = g.addComponent<ObstacleHitbox>();
        hb->blockVision = true;
        return hb;
    }

    // Rounds up to whole frames, so a wait is not cut short by a fraction of a frame; checks
    // around a delay need a margin of more than one frame.
    void seconds(float s) { frames(static_cast<int>(std::ceil(s / kFrame))); }

    Planet* planet = nullptr;
};

// Patrol routes --------------------------------------------------------------

struct RouteCase {
    const char* name;
    bool reverseRoute;
    // Index into the enemy's waypoints after each successive call of followNextWaypoint.
    std::vector<int> expected;
};

class EnemyRoute : public EnemyWorld, public ::testing::WithParamInterface<RouteCase> {};

// Tests only the choice of waypoints: no frame runs, so the enemy never moves and the calls follow
// each other directly. It stands at waypoint 0, which is why both routes start with 1. The loop
// goes from 3 back to 0, while the reversing route turns at 3 and at 0 without visiting either end
// twice in a row.
TEST_P(EnemyRoute, WalksItsWaypointsInOrder) {
    const RouteCase& rc = GetParam();
    addPlayer(upAt(3.0f));
    Body e = addEnemy("Enemy", upAt(0.0f));
    PlayerCharacter& c = *e.character;
    for (int i = 0; i < 4; ++i) c.waypoints.emplace_back(addWaypoint(upAt(0.3f * static_cast<float>(i))));
    c.reverseRoute = rc.reverseRoute;
    auto indexOf = [&c](Waypoint* w) {
        for (size_t i = 0; i < c.waypoints.size(); ++i)
            if (c.waypoints[i].get() == w) return static_cast<int>(i);
        // Matches no expected index, so a current waypoint from outside the route shows up as a
        // mismatch in the list.
        return -1;
    };
    std::vector<int> walked;
    for (size_t i = 0; i < rc.expected.size(); ++i) {
        c.followNextWaypoint(i == 0);
        walked.push_back(indexOf(c.currentWaypoint.get()));
    }
    EXPECT_EQ(walked, rc.expected);
    EXPECT_TRUE(c.waypointPending);
    EXPECT_FALSE(c.isFollowingPlayer);
    EXPECT_FALSE(c.attackTarget);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyRoute,
                         ::testing::Values(RouteCase{"Loop", false, {1, 2, 3, 0, 1, 2, 3, 0}},
                                           RouteCase{"BackAndForth", true, {1, 2, 3, 2, 1, 0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, RandomRouteNeverPicksTheSameWaypointTwiceInARow) {
    addPlayer(upAt(3.0f));
    Body e = addEnemy("Enemy", upAt(0.0f));
    PlayerCharacter& c = *e.character;
    for (int i = 0; i < 3; ++i) c.waypoints.emplace_back(addWaypoint(upAt(0.3f * static_cast<float>(i))));
    c.randomizeRoute = true;
    std::set<Waypoint*> seen;
    // Starting from null also makes the first step fail if no waypoint was picked at all.
    Waypoint* last = nullptr;
    for (int i = 0; i < 200; ++i) {
        c.followNextWaypoint(false);
        Waypoint* now = c.currentWaypoint.get();
        ASSERT_NE(now, last) << "step " << i;
        seen.insert(now);
        last = now;
    }
    // Swinging between two waypoints would satisfy the check in the loop, so this makes sure that
    // all three come up within the 200 steps.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EnemyWorld, AGuardWithOneWaypointStaysWhereItIs) {
    addPlayer(upAt(3.0f));
    Body e = addEnemy("Guard", upAt(0.0f));
    e.character->waypoints.emplace_back(addWaypoint(upAt(0.0f)));
    // Cleared first, so that finding it true afterwards proves that the call itself put the guard
    // to rest.
    e.character->isIdle = false;
    e.character->followNextWaypoint(false);
    EXPECT_TRUE(e.character->movementPaused);
    EXPECT_TRUE(e.character->isIdle);
    EXPECT_FALSE(e.character->waypointPending);
}

TEST_F(EnemyWorld, PatrolWalksTheRouteAndPausesWhereAWaypointSaysSo) {
    addPlayer(upAt(3.0f));
    Body e = addEnemy("Patrol", upAt(0.0f), 6.0f);
    PlayerCharacter& c = *e.character;
    Waypoint* start = addWaypoint(upAt(0.0f));
    // The only waypoint with a stop duration, so any pause seen must come from here.
    Waypoint* a = addWaypoint(upAt(0.25f), 0.5f);
    Waypoint* b = addWaypoint(upAt(0.25f, 0.25f));
    c.waypoints = {start, a, b};
    StraightFollower* f = follow(e);
    c.followNextWaypoint(true);
    bool pausedAtA = false;
    // The limit of 1200 frames keeps a stuck patrol from hanging the test. Four arrivals are
    // needed because the fourth, at `a` again, shows that the route closes and goes on after
    // `start`.
    for (int i = 0; i < 60 * 20 && f->reached.size() < 4; ++i) {
        frames(1);
        // The route has already moved on when the pause begins, so a stop at `a` shows up while
        // currentWaypoint is `b`.
        if (c.waypointPaused && c.currentWaypoint.get() == b) pausedAtA = true;
    }
    ASSERT_GE(f->reached.size(), 4u) << "the patrol did not get round its route";
    EXPECT_EQ(f->reached[0], a);
    EXPECT_EQ(f->reached[1], b);
    EXPECT_EQ(f->reached[2], start);
    EXPECT_EQ(f->reached[3], a);
    EXPECT_TRUE(pausedAtA) << "leaving a waypoint with a stop duration holds the enemy first";
    EXPECT_FALSE(c.isFollowingPlayer);
}

// Noticing the player --------------------------------------------------------

struct SightCase {
    const char* name;
    // Straight-line distance between the two balls, turned into an angle by angleForDistance.
    float distance;
    bool behind;
    bool wall;
    bool noticed;
};

class EnemySight : public EnemyWorld, public ::testing::WithParamInterface<SightCase> {};

TEST_P(EnemySight, NoticesOnlyAPlayerInFrontWithinRangeAndInSight) {
    const SightCase& sc = GetParam();
    // Flipping the sign puts the player at the same distance on the other side of the pole, so
    // only the direction changes.
    float angle = angleForDistance(sc.distance) * (sc.behind ? -1.0f : 1.0f);
    addPlayer(upAt(angle));
    Body e = addEnemy("Enemy", upAt(0.0f));
    // This value is not itself the limit in units: with it at 1, the table expects a player at 3.1
    // to be noticed and one at 3.3 to be missed. A change to the sight range has to be checked
    // against that pair.
    e.character->lookDistance = 1.0f;
    // Switches the attack cooldown on, so there is a clock that could run; without it the zero
    // timer expected behind a wall would prove little.
    e.character->attackCD = true;
    if (sc.wall) addWall(upAt(angle * 0.5f));
    // Enough frames to notice the player but far fewer than the reaction delay of a soldier, so a
    // noticed player must still find the enemy in its delayed state.
    frames(3);
    EXPECT_EQ(e.character->isFollowingPlayer, sc.noticed);
    EXPECT_EQ(e.character->isFollowDelayed, sc.noticed);
    if (sc.wall) {
        EXPECT_EQ(e.character->attackTimer, 0.0f) << "a wall in the way also holds the enemy's clocks";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EnemySight,
                         ::testing::Values(SightCase{"InFrontWithinRange", 3.0f, false, false, true},
                                           SightCase{"InFrontAtTheEdge", 3.1f, false, false, true},
                                           SightCase{"Behind", 2.0f, true, false, false},
                                           SightCase{"BeyondRange", 3.3f, false, false, false},
                                           SightCase{"BehindAWall", 2.0f, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, APlayerAtTheSideIsNotNoticed) {
    // The player lies along x, at a right angle to the enemy's forward z axis, unlike the cases
    // above, which lie straight ahead or straight behind.
    addPlayer(glm::normalize(vk::Vec3(std::sin(0.3f), std::cos(0.3f), 0.0f)));
    Body e = addEnemy("Enemy", upAt(0.0f));
    frames(3);
    EXPECT_FALSE(e.character->isFollowingPlayer);
}

// Reacting -------------------------------------------------------------------

struct ReactionCase {
    const char* name;
    Types type;
    bool instant;
    // Zero means that the enemy must have turned on the player by the time followPlayer returns,
    // with no frame in between.
    float reactsAfter;  // seconds
};

class EnemyReaction : public EnemyWorld, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(EnemyReaction, TurnsOnThePlayerAfterItsDelay) {
    const ReactionCase& rc = GetParam();
    Body p = addPlayer(upAt(angleForDistance(2.0f)));
    Body e = addEnemy("Enemy", upAt(0.0f), rc.type == Types::TURRET ? 0.0f : 2.0f);
    e.character->characterType = rc.type;
    arm(e, 3.0f);
    e.character->followPlayer(true, rc.instant, true);
    EXPECT_TRUE(e.character->isFollowingPlayer);
    if (rc.reactsAfter > 0.0f) {
        EXPECT_FALSE(e.character->attackTarget);
        // Brackets the delay from both sides: for the soldier's 0.3 seconds it looks at about
        // 0.25, where nothing may have happened yet, and again at about 0.35, where the reaction
        // must be complete.
        seconds(rc.reactsAfter - 0.05f);
        EXPECT_FALSE(e.character->attackTarget) << "reacted too early";
        EXPECT_FALSE(e.character->hasReacted);
        seconds(0.1f);
    }
    EXPECT_TRUE(e.character->attackTarget);
    EXPECT_TRUE(e.character->hasReacted);
    EXPECT_FALSE(e.character->isFollowDelayed);
    // The chase aims at the player's ball, which does the moving, not at the character's root
    // object.
    EXPECT_EQ(e.character->followTarget.get(), &p.ball->transform());
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyReaction,
                         ::testing::Values(ReactionCase{"Soldier", Types::HUMAN, false, 0.3f},
                                           ReactionCase{"InstantAlert", Types::HUMAN, true, 0.0f},
                                           ReactionCase{"Turret", Types::TURRET, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, ATurretAlertedOutOfRangeStaysStill) {
    // Six units is twice the weapon's range of three, whereas the turret in the table above has
    // its player at two. No frame runs, so this checks what the alert itself does.
    addPlayer(upAt(angleForDistance(6.0f)));
    Body e = addEnemy("Turret", upAt(0.0f), 0.0f);
    e.character->characterType = Types::TURRET;
    arm(e, 3.0f);
    e.character->followPlayer(false, false, false);
    EXPECT_FALSE(e.character->attackTarget);
}

TEST_F(EnemyWorld, ASecondAlertDoesNotRestartTheReaction) {
    addPlayer(upAt(angleForDistance(2.0f)));
    Body e = addEnemy("Enemy", upAt(0.0f));
    e.character->followPlayer(true, false, true);
    // Puts the reaction part way through by hand. As no frame advances the timer, the exact
    // comparison below holds unless the second alert writes to it.
    e.character->followDelayedTimer = 0.2f;
    e.character->followPlayer(true, false, true);
    EXPECT_EQ(e.character->followDelayedTimer, 0.2f) << "a second alert restarted the reaction";
}

// Chasing and attacking ------------------------------------------------------

TEST_F(EnemyWorld, ChasesAndStopsToAttackWithinRangeAndADirectLine) {
    Body p = addPlayer(upAt(angleForDistance(6.0f)));
    Body e = addEnemy("Enemy", upAt(0.0f), 6.0f);
    arm(e, 2.0f);
    follow(e);
    e.character->followPlayer(false, false, true);
    float closest = 99.0f;
    bool attacked = false;
    // Gives the enemy 900 frames to wait out its reaction delay and close from six units to two;
    // the closest approach is kept only to explain a failure.
    for (int i = 0; i < 60 * 15 && !attacked; ++i) {
        frames(1);
        closest = std::min(closest, glm::distance(e.rb->position(), p.rb->position()));
        // Both are required: an attack pending while the enemy still rolls would not show that it
        // stopped for it.
        attacked = e.character->attackPending && e.character->isIdle;
    }
    ASSERT_TRUE(attacked) << "closest approach " << closest;
    EXPECT_LE(glm::distance(e.rb->position(), p.rb->position()), 2.0f);
    EXPECT_EQ(e.character->characterGasValue, 0.0f);
}

struct LineCase {
    const char* name;
    bool wall;
    bool attacks;
};

class EnemyLine : public EnemyWorld, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EnemyLine, AttacksOnlyWithAClearLine) {
    const LineCase& lc = GetParam();
    addPlayer(upAt(angleForDistance(1.6f)));
    // Zero speed keeps the enemy at 1.6 units, inside its range of 2, so the wall half-way between
    // is the only difference between the two cases.
    Body e = addEnemy("Enemy", upAt(0.0f), 0.0f);
    arm(e, 2.0f);
    follow(e);
    if (lc.wall) addWall(upAt(angleForDistance(0.8f)));
    e.character->followPlayer(false, true, false);
    e.character->followingStarted = true;
    frames(5);
    // Expected with and without the wall: a blocked line holds back the attack, not the enemy's
    // interest in the player.
    EXPECT_TRUE(e.character->attackTarget);
    EXPECT_EQ(e.character->attackPending, lc.attacks);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyLine,
                         ::testing::Values(LineCase{"Clear", false, true}, LineCase{"WallBetween", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The leash ------------------------------------------------------------------

struct LeashCase {
    const char* name;
    float distance;
    float weaponRange;
    // Copied onto the character after the chase has started, in place of what followPlayer
    // decided.
    bool ignoreFollowDistance;
    bool arcade;
    bool givesUp;
};

class EnemyLeash : public EnemyWorld, public ::testing::WithParamInterface<LeashCase> {};

TEST_P(EnemyLeash, GivesUpTheChaseBeyondTheLeash) {
    const LeashCase& lc = GetParam();
    level->isArcade = lc.arcade;
    addPlayer(upAt(angleForDistance(lc.distance)));
    // Almost no speed, so the distance under test does not drift across the limit during the two
    // frames.
    Body e = addEnemy("Enemy", upAt(0.0f), 0.001f);
    PlayerCharacter& c = *e.character;
    arm(e, lc.weaponRange);
    Waypoint* home = addWaypoint(upAt(-0.3f));
    Waypoint* far = addWaypoint(upAt(-1.2f));
    // The closest waypoint is deliberately second in the list, so falling back to the first entry
    // would fail. Home lies 0.3 radians from the enemy and the other 1.2.
    c.waypoints = {far, home};
    c.followPlayer(false, true, false);
    // Must come after followPlayer, which sets this flag itself when a chase starts far away, as
    // the test after the table shows. Set earlier, it could be overwritten, and the cases that
    // should give up would keep going.
    c.ignoreFollowDistance = lc.ignoreFollowDistance;
    frames(2);
    EXPECT_EQ(!c.isFollowingPlayer, lc.givesUp);
    if (lc.givesUp) {
        EXPECT_EQ(c.currentWaypoint.get(), home) << "goes back to the closest waypoint";
        EXPECT_FALSE(c.attackTarget);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyLeash,
                         ::testing::Values(LeashCase{"BeyondLeash", 12.8f, 3.0f, false, false, true},
                                           LeashCase{"WithinLeash", 12.2f, 3.0f, false, false, false},
                                           LeashCase{"FarChaseStartKeepsGoing", 13.5f, 3.0f, true, false, false},
                                           LeashCase{"LongWeaponLongerLeash", 13.5f, 13.0f, false, false, false},
                                           LeashCase{"ShortWeaponShortLeash", 13.5f, 12.4f, false, false, true},
                                           LeashCase{"ArcadeRulesNeverGiveUp", 13.5f, 3.0f, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, AChaseThatStartsFarKeepsGoingUntilItOnceComesClose) {
    addPlayer(upAt(angleForDistance(5.0f)));
    Body e = addEnemy("Enemy", upAt(0.0f));
    e.character->followPlayer(false, true, false);
    EXPECT_TRUE(e.character->ignoreFollowDistance);
    // The angle is measured from the pole, not from the player. The player stands five units from
    // the pole in the same direction, so this enemy is only a little over one unit away from it.
    Body near = addEnemy("Near", upAt(angleForDistance(4.0f)));
    near.character->followPlayer(false, true, false);
    EXPECT_FALSE(near.character->ignoreFollowDistance);
}

// Side-stepping --------------------------------------------------------------

struct SideStepCase {
    const char* name;
    bool dodgedRightBefore;
    bool wallOnRight;
    bool stepsRight;
};

class EnemySideStep : public EnemyWorld, public ::testing::WithParamInterface<SideStepCase> {};

TEST_P(EnemySideStep, StepsAsideFromAnIdleUnitInTheWay) {
    const SideStepCase& sc = GetParam();
    // The flag belongs to the level and is shared by its enemies: each side-step reads it to
    // choose a side and flips it for the next one.
    level->enemyDodgedRight = sc.dodgedRightBefore;
    addPlayer(upAt(angleForDistance(2.6f)));
    Body e = addEnemy("Enemy", upAt(0.0f), 0.0f);
    auto* path = e.root->addComponent<AstarAI>();
    e.character->ai = path;
    arm(e, 2.0f);
    Body blocker = addEnemy("Blocker", upAt(angleForDistance(1.2f)), 0.0f);
    // Keeps the blocker from joining the chase, so it stays the idle unit that the side-step is
    // meant for.
    blocker.character->ignorePlayerFollow = true;
    blocker.character->isIdle = true;
    giveHitbox(blocker);
    vk::Transform& heading = *e.gravity->rotationTransform.get();
    if (sc.wallOnRight) {
        // Centred 0.35 to the right and 0.4 wide, the block covers about 0.15 to 0.55 on that side
        // and leaves the left open. The default wall, 3 wide, would close off both sides.
        vk::Vec3 at = e.rb->position() + 0.35f * heading.right() + 0.55f * heading.forward();
        addWall(at, {0.4f, 2.0f, 0.4f});
    }
    e.character->followPlayer(false, true, false);
    // What the path follower does when it is sent after the player.
    e.character->isFollowingPath = true;
    e.character->followingStarted = true;
    frames(1);
    ASSERT_TRUE(e.character->isAvoidingObstacle);
    // Holds for the wall case too: the flag flips there even though the wall sends the step to the
    // left, so it does not record the side really taken.
    EXPECT_NE(level->enemyDodgedRight, sc.dodgedRightBefore) << "the side alternates between enemies";
    // The path target is a world point; in the enemy's heading frame x tells right from left and z
    // how far ahead the step leads.
    vk::Vec3 step = heading.inverseTransformPoint(path->targetPositionVector);
    EXPECT_EQ(step.x > 0.0f, sc.stepsRight) << "local step " << step.x;
    EXPECT_GT(step.z, 0.5f);
    EXPECT_FALSE(e.character->attackPending) << "no shot while stepping aside";
}

INSTANTIATE_TEST_SUITE_P(Table, EnemySideStep,
                         ::testing::Values(SideStepCase{"FirstGoesRight", false, false, true},
                                           SideStepCase{"NextGoesLeft", true, false, false},
                                           SideStepCase{"WallOnTheRight", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, AMovingUnitInTheWayIsNoReasonToSideStep) {
    addPlayer(upAt(angleForDistance(2.6f)));
    Body e = addEnemy("Enemy", upAt(0.0f), 0.0f);
    e.character->ai = e.root->addComponent<AstarAI>();
    arm(e, 2.0f);
    Body blocker = addEnemy("Blocker", upAt(angleForDistance(1.2f)), 0.0f);
    blocker.character->ignorePlayerFollow = true;
    blocker.character->isIdle = false;
    giveHitbox(blocker);
    e.character->followPlayer(false, true, false);
    // Passing true counts idle units only. The second call, with false, finds the same blocker,
    // which proves that it is within reach and was left out just because it moves.
    EXPECT_FALSE(e.character->enemyInFront(true));
    EXPECT_TRUE(e.character->enemyInFront(false));
}

// The probes in front look only at what they are about: a crate without a
// hitbox, a trigger or a pick-up in the way neither counts itself nor hides
// the wall or the soldier behind it, and a wall only counts nearer than the goal.
struct ProbeCase {
    const char* name;
    bool screen;        // a plain crate and a trigger just in front
    bool wall;          // a wall (obstacle hitbox) ahead
    bool blocker;       // an idle soldier ahead
    // Also brings the player in from 4.5 units to 1; the wall itself still needs `wall` to be set.
    bool wallPastGoal;  // the wall stands beyond the player
    bool obstacleSeen;
    bool enemySeen;
};

class EnemyProbes : public EnemyWorld, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(EnemyProbes, SeeOnlyWhatTheyLookFor) {
    const ProbeCase& pc = GetParam();
    addPlayer(upAt(angleForDistance(pc.wallPastGoal ? 1.0f : 4.5f)));
    Body e = addEnemy("Enemy", upAt(0.0f), 0.0f);
    e.character->ai = e.root->addComponent<AstarAI>();
    arm(e, 2.0f);
    if (pc.screen) {
        vk::GameObject& crate = scene().createObject("Crate");
        // Raised by half its height of one unit so that the crate stands on the ground, in the
        // path of the probes. It gets no ObstacleHitbox, which is what sets it apart from a wall.
        crate.transform().setPosition(upAt(angleForDistance(0.6f)) * (kPlanetRadius + 0.5f));
        crate.addComponent<vk::BoxCollider>()->setSize(vk::Vec3(1.0f, 1.0f, 0.2f));
        vk::GameObject& zone = scene().createObject("Zone");
        zone.transform().setPosition(upAt(angleForDistance(0.9f)) * (kPlanetRadius + 0.5f));
        auto* trigger = zone.addComponent<vk::SphereCollider>();
        trigger->setRadius(0.4f);
        trigger->setIsTrigger(true);
    }
    // Normally the wall at 1.6 stands before the player at 4.5 and counts. Past the goal it stands
    // at 2.0 with the player at 1.0, so it must be ignored although it is still straight ahead.
    if (pc.wall) addWall(upAt(angleForDistance(pc.wallPastGoal ? 2.0f : 1.6f)), {1.0f, 2.0f, 0.2f});
    if (pc.blocker) {
        Body blocker = addEnemy("Blocker", upAt(angleForDistance(1.2f)), 0.0f);
        blocker.character->ignorePlayerFollow = true;
        blocker.character->isIdle = true;
        giveHitbox(blocker);
    }
    // Gives the enemy the player as its goal, against which the distance of a wall is compared.
    e.character->followPlayer(false, true, false);
    frames(1);
    vk::Transform& heading = *e.gravity->rotationTransform.get();
    EXPECT_EQ(e.character->obstacleInFront(heading.forward(), 3.0f, 0.1f, false), pc.obstacleSeen);
    EXPECT_EQ(e.character->enemyInFront(false), pc.enemySeen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyProbes,
    ::testing::Values(ProbeCase{"Nothing", false, false, false, false, false, false},
                      ProbeCase{"OnlyAScreen", true, false, false, false, false, false},
                      ProbeCase{"WallBehindAScreen", true, true, false, false, true, false},
                      ProbeCase{"SoldierBehindAScreen", true, false, true, false, false, true},
                      ProbeCase{"WallPastThePlayer", true, true, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Hazards --------------------------------------------------------------------

struct HazardCase {
    const char* name;
    float angle;  // where the hazard lies from the enemy
    // Given to the hazard as distanceEffect, in units, while the position above is an angle. At a
    // reach of 2, an angle of 0.2 lies inside and 0.4 outside, unless the enemy is already
    // chasing.
    float reach;
    bool chasing;
    bool wall;
    bool found;
};

class EnemyHazard : public EnemyWorld, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(EnemyHazard, PicksOnlyAHazardItCanSeeInFront) {
    const HazardCase& hc = GetParam();
    addPlayer(upAt(2.5f));
    Body e = addEnemy("Enemy", upAt(0.0f), 0.0f);
    // Set directly instead of through followPlayer, so the chase brings no reaction delay or
    // follow target into the check.
    if (hc.chasing) e.character->isFollowingPlayer = true;
    vk::GameObject& g = scene().createObject("Grenade");
    g.transform().setPosition(upAt(hc.angle) * kSurface);
    auto hazard = std::make_shared<HazardObject>();
    hazard->distanceEffect = hc.reach;
    // Points at the transform of a scene object, so the grenade has to stay in the scene for as
    // long as the hazard is listed in the level.
    hazard->objectTransform = &g.transform();
    level->enemyHazards.push_back(hazard);
    if (hc.wall) addWall(upAt(hc.angle * 0.5f));
    EXPECT_EQ(e.character->checkForHazard(), hc.found);
    // When nothing is found the hazard must not be left behind as the target either, so the return
    // value and the stored target have to agree.
    EXPECT_EQ(e.character->targetHazard == hazard, hc.found);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyHazard,
                         ::testing::Values(HazardCase{"InFrontWithinReach", 0.2f, 2.0f, false, false, true},
                                           HazardCase{"InFrontOutOfReach", 0.4f, 2.0f, false, false, false},
                                           HazardCase{"OutOfReachWhileChasing", 0.4f, 2.0f, true, false, true},
                                           HazardCase{"BehindNotChasing", -0.2f, 2.0f, false, false, false},
                                           HazardCase{"BehindAWall", 0.2f, 2.0f, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, BacksAwayFromAnActiveHazardAndResumesWhenItIsGone) {
    Body p = addPlayer(upAt(angleForDistance(6.0f)));
    Body e = addEnemy("Enemy", upAt(0.0f), 6.0f);
    arm(e, 2.0f);
    follow(e);
    e.character->followPlayer(false, true, false);
    e.character->followingStarted = true;
    vk::GameObject& g = scene().createObject("Grenade");
    // One unit ahead with a reach of 1.5, right between the enemy and the player at six. Avoiding
    // it therefore means moving against the direction of the chase.
    g.transform().setPosition(upAt(angleForDistance(1.0f)) * kSurface);
    auto hazard = std::make_shared<HazardObject>();
    hazard->distanceEffect = 1.5f;
    hazard->objectTransform = &g.transform();
    level->enemyHazards.push_back(hazard);
    frames(3);
    ASSERT_TRUE(e.character->isAvoidingHazard);
    EXPECT_TRUE(e.character->hazardAvoidStarted);
    // Taken once avoidance has begun, so the comparison measures the retreat alone and not the
    // first frames of the chase.
    float before = glm::distance(e.rb->position(), g.transform().position());
    seconds(0.3f);
    EXPECT_GT(glm::distance(e.rb->position(), g.transform().position()), before) << "backs away";
    // The hazard stays in the level's list and is only switched off, so the enemy has to look at
    // this flag to drop it.
    hazard->isActive = false;
    frames(2);
    EXPECT_FALSE(e.character->isAvoidingHazard);
    EXPECT_FALSE(e.character->hazardAvoidStarted);
    EXPECT_TRUE(e.character->isFollowingPlayer) << "the chase goes on";
    (void)p;
}

TEST_F(EnemyWorld, AHazardInSightAlertsAnIdleEnemy) {
    // The player is far round the planet, out of sight, so the alert can only come from the
    // grenade ahead.
    addPlayer(upAt(2.5f));
    Body e = addEnemy("Enemy", upAt(0.0f), 0.0f);
    vk::GameObject& g = scene().createObject("Grenade");
    g.transform().setPosition(upAt(0.2f) * kSurface);
    auto hazard = std::make_shared<HazardObject>();
    hazard->distanceEffect = 2.0f;
    hazard->objectTransform = &g.transform();
    level->enemyHazards.push_back(hazard);
    frames(1);
    EXPECT_TRUE(e.character->isFollowingPlayer);
}

}  // namespace
