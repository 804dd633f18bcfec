// The level's pairwise collision rules and line-of-sight sweeps, on plain
// colliders in a small world: bodies are a gravity collider with a few extra
// colliders, obstacles are boxes with an ObstacleHitbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "level/CollisionRules.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using vk::Collider;
using vk::Vec3;

namespace {

// Most tests here step no simulation: they call a rule and read the ignore flag of collider pairs
// back from the physics world, or sweep through a handful of static colliders.
class CollisionRulesTest : public ::testing::Test {
protected:
    vk::GameObject& object(const std::string& name, const Vec3& pos) {
        vk::GameObject& o = engine.scene().createObject(name);
        o.transform().setPosition(pos);
        return o;
    }
    // By default spheres are created on top of each other at the origin. That is harmless for the
    // pair tests, which read flags and not contacts.
    Collider* sphere(const std::string& name, const Vec3& pos = Vec3(0.0f), float r = 0.5f) {
        auto* c = object(name, pos).addComponent<vk::SphereCollider>();
        c->setRadius(r);
        return c;
    }
    // A 1 m box obstacle; its near face is 0.5 m before its centre.
    ObstacleHitbox* obstacle(const std::string& name, const Vec3& pos, bool trigger = false) {
        // The collider is added before the hitbox, and colliderOf() later finds it again on the
        // same object.
        vk::GameObject& o = object(name, pos);
        o.addComponent<vk::BoxCollider>()->setIsTrigger(trigger);
        return o.addComponent<ObstacleHitbox>();
    }
    Collider* colliderOf(ObstacleHitbox* h) { return h->gameObject().getComponent<Collider>(); }

    // A body with a gravity collider and two extra colliders.
    BodyColliders body(const std::string& name, const vk::Object* character) {
        // A null character makes a body like a bullet: hasCharacter and isAlive are both false and
        // there is no identity to compare.
        BodyColliders b;
        b.gravityCollider = sphere(name + "/gravity");
        b.extraColliders = {sphere(name + "/extra1"), sphere(name + "/extra2")};
        b.hasCharacter = character != nullptr;
        b.isAlive = b.hasCharacter;
        b.character = character;
        return b;
    }
    // Reads the flag stored for this pair; it does not tell whether the two colliders touch.
    bool ignored(Collider* a, Collider* b) const { return world().getIgnoreCollision(*a, *b); }
    static vk::PhysicsWorld& world() { return vk::PhysicsWorld::current(); }

    // Must stay above the soldiers, whose initialisers already create objects in its scene.
    vk::Engine engine;
    // Stand-ins for characters: only their identities are compared.
    vk::Object* soldierA = &engine.scene().createObject("soldierA");
    vk::Object* soldierB = &engine.scene().createObject("soldierB");
    vk::Object* soldierC = &engine.scene().createObject("soldierC");
};

struct RegisterCase {
    const char* name;
    bool hasCharacter;
    bool isAir;
    bool ignoreObstacles;
    bool ignoreObstaclesChildren;
    bool ignoreOthers;
    bool isDisposed;
    // Expected: gravity pair with the plain and with the self-ignoring registered body.
    bool gravityWithPlain;
    // The registered body here asks to ignore others, which is enough on its own: this column is
    // true in every row.
    bool gravityWithLoner;
    bool levelExtras;         // the level's extra colliders against the body's gravity collider
    bool obstaclesVsGravity;  // obstacles against the body's gravity collider
    bool obstaclesVsExtras;   // obstacles against the body's extra colliders
};

class RegisterBodyTest : public CollisionRulesTest, public ::testing::WithParamInterface<RegisterCase> {};

// plain and loner are only handed over as the list of registered bodies. The call may change pairs
// that involve the new body, so any other pair must still collide afterwards.
TEST_P(RegisterBodyTest, NewBodyGetsThePairsItsKindCallsFor) {
    const RegisterCase& c = GetParam();
    BodyColliders plain = body("plain", soldierA);
    BodyColliders loner = body("loner", soldierB);
    loner.ignoreOtherGravityObjects = true;
    std::vector<Collider*> obstacles{colliderOf(obstacle("rock", Vec3(5, 0, 0))),
                                     colliderOf(obstacle("barrel", Vec3(8, 0, 0)))};
    std::vector<Collider*> levelExtras{sphere("wall", Vec3(0, 5, 0))};

    // A third identity, different from those of both registered bodies, or none at all for the
    // bullet row.
    BodyColliders b = body("new", c.hasCharacter ? soldierC : nullptr);
    b.isAir = c.isAir;
    b.ignoreObstacles = c.ignoreObstacles;
    b.ignoreObstaclesChildren = c.ignoreObstaclesChildren;
    b.ignoreOtherGravityObjects = c.ignoreOthers;
    // The new body is not in the list it is paired against.
    collisionRules::registerBody(b, {plain, loner}, obstacles, levelExtras, c.isDisposed);

    // Extra colliders never meet another body's gravity collider, whatever the kind.
    for (const BodyColliders* r : {&plain, &loner}) {
        // Checked in both directions: old extras against the new gravity collider, then new extras
        // against the old one.
        for (Collider* e : r->extraColliders) EXPECT_TRUE(ignored(e, b.gravityCollider));
        for (Collider* e : b.extraColliders) EXPECT_TRUE(ignored(e, r->gravityCollider));
        EXPECT_FALSE(ignored(r->extraColliders[0], b.extraColliders[0])) << "extra against extra is left alone";
    }
    EXPECT_EQ(ignored(plain.gravityCollider, b.gravityCollider), c.gravityWithPlain);
    EXPECT_EQ(ignored(loner.gravityCollider, b.gravityCollider), c.gravityWithLoner);
    // True in the bullet row alone: a body without a character passes the level's extra colliders,
    // the other kinds collide with them.
    EXPECT_EQ(ignored(levelExtras[0], b.gravityCollider), c.levelExtras);
    for (Collider* o : obstacles) {
        EXPECT_EQ(ignored(o, b.gravityCollider), c.obstaclesVsGravity);
        for (Collider* e : b.extraColliders) EXPECT_EQ(ignored(o, e), c.obstaclesVsExtras);
        EXPECT_FALSE(ignored(o, plain.gravityCollider)) << "registered bodies keep their obstacles";
    }
}

// ignoreObstacles frees the gravity collider, and ignoreObstaclesChildren adds the extras but does
// nothing by itself. An air unit passes obstacles with both kinds of collider without either flag.
// A disposed body is treated like a self-ignoring one.
INSTANTIATE_TEST_SUITE_P(
    Table, RegisterBodyTest,
    ::testing::Values(
        //            name                 char   air    io     ioc    others disp   plain  loner  lvlX   obsG   obsX
        RegisterCase{"Soldier",            true,  false, false, false, false, false, false, true,  false, false, false},
        RegisterCase{"Bullet",             false, false, false, false, false, false, false, true,  true,  false, false},
        RegisterCase{"SelfIgnoring",       true,  false, false, false, true,  false, true,  true,  false, false, false},
        RegisterCase{"Disposed",           true,  false, false, false, false, true,  true,  true,  false, false, false},
        RegisterCase{"IgnoresObstacles",   true,  false, true,  false, false, false, false, true,  false, true,  false},
        RegisterCase{"AndTheirChildren",   true,  false, true,  true,  false, false, false, true,  false, true,  true},
        RegisterCase{"ChildrenAloneNothing", true, false, false, true, false, false, false, true,  false, false, false},
        RegisterCase{"AirUnit",            true,  true,  false, false, false, false, false, true,  false, true,  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionRulesTest, ThrownGrenadePassesEveryBodyButNotTheObstacles) {
    std::vector<BodyColliders> bodies{body("player", soldierA), body("enemy", soldierB), body("bullet", nullptr)};
    Collider* rock = colliderOf(obstacle("rock", Vec3(5, 0, 0)));
    Collider* grenade = sphere("grenade");
    // The grenade is a single collider and not a body, so it is paired with the gravity collider
    // of each listed body, with or without a character.
    collisionRules::ignoreAgainstBodies(*grenade, bodies);
    for (const BodyColliders& b : bodies) {
        EXPECT_TRUE(ignored(grenade, b.gravityCollider));
        EXPECT_FALSE(ignored(grenade, b.extraColliders[0])) << "only the gravity colliders";
    }
    EXPECT_FALSE(ignored(grenade, rock));
}

TEST_F(CollisionRulesTest, DodgePassesLivingOtherCharactersAndIsUndone) {
    BodyColliders player = body("player", soldierA);
    BodyColliders enemy = body("enemy", soldierB);
    BodyColliders dead = body("dead", soldierC);
    // Set before the bodies are copied into the vector below, or the copy would still be alive.
    dead.isAlive = false;
    BodyColliders bullet = body("bullet", nullptr);
    // Shares soldierA with the player, so it counts as the same character and keeps colliding.
    BodyColliders ownVehicle = body("sameCharacter", soldierA);
    std::vector<BodyColliders> registered{player, enemy, dead, bullet, ownVehicle};

    struct Row {
        const BodyColliders* other;
        bool whileDodging;
    } rows[] = {{&enemy, true}, {&dead, false}, {&bullet, false}, {&ownVehicle, false}};

    // The list also contains the player itself, as a body that shares its character.
    collisionRules::ignorePlayers(true, player, registered);
    for (const Row& r : rows) EXPECT_EQ(ignored(r.other->gravityCollider, player.gravityCollider), r.whileDodging);
    collisionRules::ignorePlayers(false, player, registered);
    // No pair was ignored before the dodge, so undoing it has to bring every row back to
    // colliding.
    for (const Row& r : rows) EXPECT_FALSE(ignored(r.other->gravityCollider, player.gravityCollider));
}

// The second obstacle is a trigger, which shows that this rule, unlike the one for bullets, makes
// no difference between solid and trigger obstacles.
TEST_F(CollisionRulesTest, ObstaclePassingCoversGravityAndExtraCollidersBothWays) {
    BodyColliders b = body("player", soldierA);
    std::vector<Collider*> obstacles{colliderOf(obstacle("rock", Vec3(5, 0, 0))),
                                     colliderOf(obstacle("bush", Vec3(8, 0, 0), true))};
    collisionRules::ignoreObstacles(true, b, obstacles);
    for (Collider* o : obstacles) {
        EXPECT_TRUE(ignored(o, b.gravityCollider));
        for (Collider* e : b.extraColliders) EXPECT_TRUE(ignored(o, e));
    }
    collisionRules::ignoreObstacles(false, b, obstacles);
    for (Collider* o : obstacles) {
        EXPECT_FALSE(ignored(o, b.gravityCollider));
        for (Collider* e : b.extraColliders) EXPECT_FALSE(ignored(o, e));
    }
}

TEST_F(CollisionRulesTest, BulletsIgnoreOnlyTriggerObstacles) {
    BodyColliders bullet = body("bullet", nullptr);
    Collider* solid = colliderOf(obstacle("rock", Vec3(5, 0, 0)));
    Collider* trigger = colliderOf(obstacle("bush", Vec3(8, 0, 0), true));
    // The trigger flag of the obstacle decides. A trigger is then ignored by the gravity collider
    // and the extras alike, while the solid rock still stops both.
    collisionRules::ignoreObstacleTriggers(bullet, {solid, trigger});
    EXPECT_TRUE(ignored(trigger, bullet.gravityCollider));
    EXPECT_TRUE(ignored(trigger, bullet.extraColliders[1]));
    EXPECT_FALSE(ignored(solid, bullet.gravityCollider));
    EXPECT_FALSE(ignored(solid, bullet.extraColliders[1]));
}

// An obstacle turns into a trigger if it has a hitbox and is destructable, but neither explodable
// nor a main objective. Each of the other rows breaks one of these conditions.
TEST_F(CollisionRulesTest, OnlyBreakableObstaclesBecomeTriggersForARunOverVehicle) {
    struct Row {
        const char* name;
        bool destructable, explodable, mainObjective, hasHitbox;
        bool becomesTrigger;
    } rows[] = {
        {"fence", true, false, false, true, true},       {"barrel", true, true, false, true, false},
        {"target", true, false, true, true, false},      {"building", false, false, false, true, false},
        {"no hitbox", false, false, false, false, false},
    };
    std::vector<Collider*> obstacles;
    for (const Row& r : rows) {
        vk::GameObject& o = object(r.name, Vec3(0.0f));
        // Pushed before the hitbox check, so obstacles and rows keep the same indices for the
        // loops below.
        obstacles.push_back(o.addComponent<vk::BoxCollider>());
        if (!r.hasHitbox) continue;
        auto* h = o.addComponent<ObstacleHitbox>();
        h->isDestructable = r.destructable;
        h->isExplodable = r.explodable;
        h->isMainObjective = r.mainObjective;
    }
    collisionRules::setObstacleTriggers(obstacles, true);
    for (size_t i = 0; i < obstacles.size(); ++i)
        EXPECT_EQ(obstacles[i]->isTrigger(), rows[i].becomesTrigger) << rows[i].name;
    // All boxes started out solid, so switching back must leave none of them as a trigger.
    collisionRules::setObstacleTriggers(obstacles, false);
    for (size_t i = 0; i < obstacles.size(); ++i) EXPECT_FALSE(obstacles[i]->isTrigger()) << rows[i].name;
}

TEST_F(CollisionRulesTest, PairsWithMissingOrSameCollidersAreSkipped) {
    Collider* a = sphere("a");
    collisionRules::setIgnored(nullptr, a, true);
    collisionRules::setIgnored(a, nullptr, true);
    // A pair made of one collider twice must be skipped; otherwise the flag read on the next line
    // would be set.
    collisionRules::setIgnored(a, a, true);
    EXPECT_FALSE(ignored(a, a));
    BodyColliders ghost;  // a body whose colliders are gone
    // The empty body meets a complete registered one, with the same collider passed as obstacle
    // and as level extra. Every pair with a missing side has to be dropped without touching the
    // null pointer.
    collisionRules::registerBody(ghost, {body("r", soldierA)}, {a}, {a}, true);
    EXPECT_FALSE(ignored(a, a));
}

struct SightCase {
    const char* name;
    Vec3 target;
    float radius;
    bool ignoreObstacles;
    bool visionCheck;
    bool blockVision;
    bool destructable;
    bool ignoreDestructables;
    // Passes the box itself as the hitbox to leave out of the sweep.
    bool skipItsOwnHitbox;
    bool blocked;
};

class ObstacleBetweenTest : public CollisionRulesTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(ObstacleBetweenTest, CountsOnlyTheObstaclesTheCallerAsksAbout) {
    const SightCase& c = GetParam();
    ObstacleHitbox* box = obstacle("box", Vec3(5, 0, 0));
    box->blockVision = c.blockVision;
    box->isDestructable = c.destructable;
    // Lies on the way to the target in nearly every row, in front of the box. A rule that counted
    // colliders without an ObstacleHitbox would fail the rows that expect a free line.
    sphere("plain ball without hitbox", Vec3(2, 0, 0), 0.3f);
    EXPECT_EQ(collisionRules::obstacleBetweenPoints(Vec3(0.0f), c.target, c.radius, c.ignoreObstacles, c.visionCheck,
                                                    c.skipItsOwnHitbox ? box : nullptr, c.ignoreDestructables),
              c.blocked);
}

// For the target (10, 1.6) the line passes about 0.22 above the box's near top corner at (4.5,
// 0.5), so a radius of 0.5 touches it and 0.1 does not. blockVision matters only with visionCheck,
// and a destructable box is skipped only when the caller asks for that. A target inside the box is
// blocked, since the near face comes first.
INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleBetweenTest,
    ::testing::Values(
        //         name                  target          r     ignO   vis    blkV   destr  ignD   self   blocked
        SightCase{"BoxInTheWay",         Vec3(10, 0, 0), 0.2f, false, false, true,  false, false, false, true},
        SightCase{"WideSweepGrazesBox",  Vec3(10, 1.6f, 0), 0.5f, false, false, true, false, false, false, true},
        SightCase{"ThinSweepPassesAbove", Vec3(10, 1.6f, 0), 0.1f, false, false, true, false, false, false, false},
        SightCase{"IgnoringObstacles",   Vec3(10, 0, 0), 0.2f, true,  false, true,  false, false, false, false},
        SightCase{"VisionSeesThrough",   Vec3(10, 0, 0), 0.2f, false, true,  false, false, false, false, false},
        SightCase{"VisionBlocked",       Vec3(10, 0, 0), 0.2f, false, true,  true,  false, false, false, true},
        SightCase{"NoVisionCheckBlocks", Vec3(10, 0, 0), 0.2f, false, false, false, false, false, false, true},
        SightCase{"DestructableSkipped", Vec3(10, 0, 0), 0.2f, false, false, true,  true,  true,  false, false},
        SightCase{"DestructableCounts",  Vec3(10, 0, 0), 0.2f, false, false, true,  true,  false, false, true},
        SightCase{"OwnHitboxSkipped",    Vec3(10, 0, 0), 0.2f, false, false, true,  false, false, true,  false},
        SightCase{"TargetBeforeTheBox",  Vec3(3, 0, 0),  0.2f, false, false, true,  false, false, false, false},
        SightCase{"TargetInsideTheBox",  Vec3(5, 0, 0),  0.2f, false, false, true,  false, false, false, true},
        SightCase{"SamePoint",           Vec3(0, 0, 0),  0.2f, false, false, true,  false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionRulesTest, AnObstacleTouchedExactlyAtTheTargetDoesNotBlock) {
    // The sweep touches the box's near face at x = 4.5; the target stands on that point.
    constexpr float r = 0.05f;
    obstacle("box", Vec3(5, 0, 0));
    // The contact point is taken from a real sweep with the same start, radius and direction, so
    // the target below equals what the physics reports instead of a rounded 4.5.
    std::vector<vk::RaycastHit> hits = vk::PhysicsWorld::current().sphereCastAll(Vec3(0.0f), r, Vec3(1, 0, 0), 10.0f);
    // ASSERT ends the test here when the count is wrong, so hits[0] is not read from an empty
    // list.
    ASSERT_EQ(hits.size(), 1u);
    Vec3 face = hits[0].point;
    EXPECT_NEAR(face.x, 4.5f, 1e-3f);
    EXPECT_FALSE(collisionRules::obstacleBetweenPoints(Vec3(0.0f), face, r, false, false, nullptr, false));
    // One centimetre further the same contact lies before the target and blocks: an obstacle has
    // to be strictly nearer than the target.
    EXPECT_TRUE(collisionRules::obstacleBetweenPoints(Vec3(0.0f), face + Vec3(0.01f, 0, 0), r, false, false,
                                                      nullptr, false));
}

// The sweep starts in the middle of the box, so there is no face ahead to enter; the overlap at
// the start has to count by itself.
TEST_F(CollisionRulesTest, StartingInsideAnObstacleBlocks) {
    obstacle("box", Vec3(0, 0, 0));
    EXPECT_TRUE(collisionRules::obstacleBetweenPoints(Vec3(0.0f), Vec3(5, 0, 0), 0.1f, false, false, nullptr, false));
}

TEST_F(CollisionRulesTest, SomethingBetweenForLeavingAVehicle) {
    // Lives in the fixture's engine and so outlasts the engine made for each row.
    vk::Object* driver = &engine.scene().createObject("driver");
    struct Row {
        const char* name;
        const char* what;  // what stands in the way at x = 5
        bool blocked;
    } rows[] = {
        {"nothing", "", false},
        {"a plain collider", "plain", false},
        {"an obstacle", "obstacle", true},
        {"the driver's own hitbox", "ownHitbox", false},
        {"another character's hitbox", "otherHitbox", true},
        {"another body's gravity hitbox", "otherBody", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        vk::Engine fresh;  // each row in a world of its own
        std::string what = r.what;
        vk::GameObject* thing = nullptr;
        // With an empty kind nothing is created and thing stays null. The comparisons below are
        // then all false, so it is not dereferenced.
        if (!what.empty()) {
            thing = &fresh.scene().createObject(what);
            thing->transform().setPosition(Vec3(5, 0, 0));
            thing->addComponent<vk::BoxCollider>();
        }
        if (what == "obstacle") thing->addComponent<ObstacleHitbox>();
        if (what == "ownHitbox" || what == "otherHitbox") thing->addComponent<CharacterHitbox>();
        // A character hitbox with no character set stands for the driver's own.
        const vk::Object* asking = what == "otherHitbox" ? driver : nullptr;
        // Stands in for the caller's test of whether an object belongs to another body; it says
        // yes to the box in the last row and to nothing else.
        auto otherBody = [&](vk::GameObject& o) { return what == "otherBody" && &o == thing; };
        EXPECT_EQ(collisionRules::gameObjectBetweenPoints(Vec3(0.0f), Vec3(10, 0, 0), asking, otherBody), r.blocked);
    }
}

TEST_F(CollisionRulesTest, ObstaclesOnTheLineComeNearestFirst) {
    // Created before the near one, so returning obstacles in order of creation would fail.
    Collider* far = colliderOf(obstacle("far", Vec3(8, 0, 0)));
    Collider* near = colliderOf(obstacle("near", Vec3(4, 0, 0)));
    sphere("plain", Vec3(6, 0, 0), 0.3f);
    obstacle("beside", Vec3(5, 3, 0));
    // The plain ball has no hitbox, and the lower edge of the box beside the line is at y = 2.5,
    // out of reach of a 0.2 sweep. Neither may appear in the list.
    EXPECT_EQ(collisionRules::obstaclesBetweenPoints(Vec3(0.0f), Vec3(10, 0, 0), 0.2f),
              (std::vector<Collider*>{near, far}));
    // Start and end coincide, so there is no direction to sweep in and the result is empty.
    EXPECT_TRUE(collisionRules::obstaclesBetweenPoints(Vec3(0.0f), Vec3(0.0f), 0.2f).empty());
}

// An empty list gives npos. In the last row (10, 5, 0) is equally far from both centres, and the
// tie goes to the lower index.
TEST(CollisionRulesPlanets, ClosestPlanet) {
    struct Row {
        const char* name;
        std::vector<Vec3> planets;
        Vec3 pos;
        size_t expected;
    } rows[] = {
        {"none", {}, Vec3(1, 2, 3), collisionRules::npos},
        {"one planet, far away", {Vec3(0.0f)}, Vec3(100, 0, 0), 0},
        {"next to the second", {Vec3(0.0f), Vec3(20, 0, 0)}, Vec3(18, 2, 0), 1},
        {"next to the first", {Vec3(0.0f), Vec3(20, 0, 0)}, Vec3(2, 8, 0), 0},
        {"half way: the first", {Vec3(0.0f), Vec3(20, 0, 0)}, Vec3(10, 5, 0), 0},
    };
    for (const Row& r : rows) EXPECT_EQ(collisionRules::closestIndex(r.planets, r.pos), r.expected) << r.name;
}

// The result is the centre plus the unit direction to the target times the radius. For (3, 4, 0)
// the length is 5, the direction (0.6, 0.8, 0), and times 7.5 that is (4.5, 6, 0). A target on the
// centre has no direction, so the fallback (0, 1, 0) gives (1, 8.5, 1).
TEST(CollisionRulesPlanets, SurfacePointOnTheLineFromTheCentre) {
    struct Row {
        const char* name;
        Vec3 centre, target;
        Vec3 expected;
    } rows[] = {
        {"above", Vec3(0.0f), Vec3(0, 10, 0), Vec3(0, 7.5f, 0)},
        {"below the surface", Vec3(0.0f), Vec3(0, -2, 0), Vec3(0, -7.5f, 0)},
        {"second planet", Vec3(20, 0, 0), Vec3(20, 0, -3), Vec3(20, 0, -7.5f)},
        {"diagonal", Vec3(0.0f), Vec3(3, 4, 0), Vec3(4.5f, 6.0f, 0)},
        {"at the centre: along the fallback", Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(1, 8.5f, 1)},
    };
    for (const Row& r : rows) {
        Vec3 p = collisionRules::surfacePoint(r.centre, r.target, 7.5f, Vec3(0, 1, 0));
        EXPECT_NEAR(glm::length(p - r.expected), 0.0f, 1e-4f) << r.name;
    }
}

// The first two rows pass an up vector parallel to the line from the centre, where a cross product
// of the two vanishes. The rotation must still be valid there.
TEST(CollisionRulesPlanets, LookAtPlanetTurnsUpAwayFromTheCentre) {
    struct Row {
        Vec3 target, up;
    } rows[] = {
        {Vec3(0, 8, 0), Vec3(0, 1, 0)},  {Vec3(0, -8, 0), Vec3(0, 1, 0)}, {Vec3(8, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, -8), Vec3(0, 1, 0)}, {Vec3(3, 4, 5), Vec3(1, 0, 0)},  {Vec3(-5, 2, 1), Vec3(0, 0, 1)},
    };
    for (const Row& r : rows) {
        vk::Quat q = collisionRules::lookAtPlanetRotation(r.target, r.up, Vec3(0.0f));
        // Turns the local y axis by the result. A dot product of 1 with the outward direction
        // means the two agree; the heading around that axis is left unchecked.
        Vec3 up = vk::math::rotate(q, Vec3(0, 1, 0));
        EXPECT_NEAR(glm::dot(up, glm::normalize(r.target)), 1.0f, 1e-4f)
            << r.target.x << "," << r.target.y << "," << r.target.z;
    }
}

TEST_F(CollisionRulesTest, PlanetRadiusIsTheColliderHalfHeight) {
    // Placed off the origin, so a half height that took in the object's position would not come
    // out as 7.5.
    auto* planet = object("planet", Vec3(0, 3, 0)).addComponent<vk::SphereCollider>();
    planet->setRadius(7.5f);
    EXPECT_FLOAT_EQ(collisionRules::halfHeight(*planet), 7.5f);

    vk::GameObject& scaled = object("scaled", Vec3(20, 0, 0));
    // A radius of 1 scaled by 7.5 must give the same result as an unscaled radius of 7.5, so the
    // transform's scale has to be included.
    scaled.transform().setLocalScale(Vec3(7.5f));
    auto* unit = scaled.addComponent<vk::SphereCollider>();
    unit->setRadius(1.0f);
    EXPECT_FLOAT_EQ(collisionRules::halfHeight(*unit), 7.5f);

    auto* box = object("box", Vec3(0.0f)).addComponent<vk::BoxCollider>();
    // Three different sides show which axis counts: half of the y size 4 is 2, whereas x would
    // give 1 and z would give 3.
    box->setSize(Vec3(2, 4, 6));
    EXPECT_FLOAT_EQ(collisionRules::halfHeight(*box), 2.0f);
}

}  // namespace
