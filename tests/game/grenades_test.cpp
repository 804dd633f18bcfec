// Grenades, mines and reflectors on one small planet: the throw settles,
// shows its ring and registers its hazard, the fuse sets it off, the blast
// reaches characters with a delay that grows with distance but not through
// walls or past its reach, blasts set off grenades (mines never by a
// grenade), a mine beeps 0.3 s before it goes off, and a reflector mirrors a
// bullet about the face it struck. What a blast asks of others is read off
// them: hit points once the blast's delay has run, enemies turned on the
// player, the bullet now allowed to hit its shooter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Bullet.h"
#include "combat/BulletHitbox.h"
#include "combat/Grenade.h"
#include "combat/GrenadeRing.h"
#include "combat/GrenadeSphere.h"
#include "combat/HazardObject.h"
#include "combat/Mine.h"
#include "combat/ObstacleHitbox.h"
#include "combat/ReflectHitbox.h"
#include "content/prefabs/hazard_prefabs.h"
#include "planets/AlignWithSurface.h"
#include "platform/core/resources.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/planet_world.h"

namespace {

using planet_world::Body;
using planet_world::BodyPlan;
using planet_world::kPlanetRadius;
using vk::Vec3;

// A ball resting on the ground has its centre one radius above the surface, so this is the height
// to add to kPlanetRadius when working out distances to a character.
constexpr float kBallHeight = planet_world::kBallRadius;
// Radius of the trigger box a character's hitbox carries (the soldier's is a
// 0.4 wide box).
constexpr float kHitboxRadius = 0.2f;

// A direction on the planet tipped from the top towards +x by `angle` radians.
Vec3 tipped(float angle) { return {std::sin(angle), std::cos(angle), 0.0f}; }

// The angle at which a point at radius b lies `d` from a point at radius a on the top.
float angleFor(float d, float a, float b) { return std::acos((a * a + b * b - d * d) / (2.0f * a * b)); }

// The planet is centred on the world origin with its top at +y, so a direction times a height
// gives a position, and a normalised position gives the local up. The helpers for placing things
// rely on this. Moving the planet off the origin would break both their positions and their
// rotations.
class GrenadeWorld : public planet_world::PlanetWorld {
protected:
    // The hazard templates have to be registered before a test instantiates a grenade or a mine by
    // path, and the base set-up has to run before a planet is added to its world.
    void SetUp() override {
        PlanetWorld::SetUp();
        registerHazardPrefabs();
        addPlanet(Vec3(0.0f));
    }

    Vec3 grenadeSpot() const { return Vec3(0.0f, kPlanetRadius + kGrenadeRadius, 0.0f); }

    // The position doubles as the up direction, since the planet sits at the origin. The grenade
    // is returned without being activated, so a caller can still set its thrower and velocity
    // first. The result is null if the template cannot be built or has no Grenade.
    Grenade* makeGrenade(const char* path, const Vec3& at) {
        vk::Ref<vk::GameObject> g = vk::Resources::instantiate(path, at, vk::math::fromToRotation(vk::math::kUp, at));
        return g ? g->getComponent<Grenade>() : nullptr;
    }
    // The grenade starts at resting height, tipped by the angle towards +x, and is activated at
    // once. Its clocks run from this call, so level rules that affect them must be set beforehand.
    Grenade* grenadeOnGround(const char* path = kGrenade1Prefab, float angle = 0.0f) {
        Grenade* g = makeGrenade(path, tipped(angle) * (kPlanetRadius + kGrenadeRadius));
        g->activate();
        return g;
    }

    // A character whose ball centre lies `d` from the grenade's centre on the top.
    Body characterAt(const std::string& name, float d, bool isPlayer = false) {
        // This solves the triangle formed by the planet's centre, the grenade and the ball centre
        // with the law of cosines. The distance is therefore a straight line and not an arc along
        // the ground. It must be at least the difference between the two heights, or acos has no
        // answer and yields NaN.
        float angle = angleFor(d, kPlanetRadius + kGrenadeRadius, kPlanetRadius + kBallHeight);
        BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.up = tipped(angle);
        Body b = addBody(name, planets[0], plan);
        // The blast is judged against this collider and not the centre point, so a character is
        // reached 0.2 sooner than its distance suggests.
        auto* box = b.character->hitbox->gameObject().addComponent<vk::SphereCollider>();
        box->setRadius(kHitboxRadius);
        box->setIsTrigger(true);
        // The character's own frame update applies a delayed hit.
        b.character->manager = level;
        return b;
    }

    // An enemy whose hitbox centre lies `d` from a grenade on the ground
    // at `around`, off to its -z side: out of the blast's reach, within
    // earshot or not.
    Body listenerAt(const std::string& name, float d, Vec3 around = Vec3(0.0f, 1.0f, 0.0f)) {
        float angle = angleFor(d, kPlanetRadius + kGrenadeRadius, kPlanetRadius + kBallHeight);
        // Dropping z and normalising leaves a unit vector at right angles to the z axis. The
        // cosine and sine mix below is then a unit vector as well, turned from that spot by
        // exactly the angle. A spot lying on the z axis itself would have no direction left to
        // normalise.
        around = glm::normalize(Vec3(around.x, around.y, 0.0f));
        BodyPlan plan;
        plan.isPlayer = false;
        plan.up = around * std::cos(angle) + Vec3(0.0f, 0.0f, -std::sin(angle));
        Body b = addBody(name, planets[0], plan);
        auto* box = b.character->hitbox->gameObject().addComponent<vk::SphereCollider>();
        box->setRadius(kHitboxRadius);
        box->setIsTrigger(true);
        return b;
    }

    // A wall standing on the planet `arc` along the surface from the top towards +x.
    ObstacleHitbox* wallAt(float arc, float width = 4.0f) {
        Vec3 up = tipped(arc / kPlanetRadius);
        vk::GameObject& wall = scene().createObject("Wall");
        wall.setLayer(vk::layers::kObstacles);
        // The box is 1.5 high, so raising its centre by half of that puts its foot on the surface.
        // Dividing the arc by the planet's radius gives the angle: an arc of 1.0 stands 1.0 along
        // the ground from the top.
        wall.transform().setPosition(up * (kPlanetRadius + 0.75f));
        wall.transform().setRotation(vk::math::fromToRotation(vk::math::kUp, up));
        wall.addComponent<vk::BoxCollider>()->setSize({0.1f, 1.5f, width});
        return wall.addComponent<ObstacleHitbox>();
    }

    Mine* mineAt(float angle) {
        // Unlike a grenade, the mine is placed with its origin right on the surface, with no
        // radius added to the height.
        Vec3 up = tipped(angle);
        vk::Ref<vk::GameObject> m =
            vk::Resources::instantiate(kMinePrefab, up * kPlanetRadius, vk::math::fromToRotation(vk::math::kUp, up));
        return m ? m->getComponent<Mine>() : nullptr;
    }

    // Time advances in whole frames. Rounding to the nearest one avoids losing a frame when the
    // division lands just below a whole number, which matters because the checks sit close to the
    // clocks they test.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / planet_world::kFrame))); }

    bool hazardListed(const Grenade& g) const {
        const auto& list = level->enemyHazards;
        return std::find(list.begin(), list.end(), g.hazardObject) != list.end();
    }
    bool colliderListed(const Grenade& g) const {
        for (const auto& c : level->extraColliders)
            if (c == g.grenadeCollider) return true;
        return false;
    }
};

// The checks bracket each clock as counted from activate(). The grenade is still loose at 0.7 s
// and frozen at 0.85 s, around the 0.775 s settling time. It is whole at 2.85 s and gone off at
// 3.05 s, around the 3 s fuse. The fuse does not restart when the grenade settles.
TEST_F(GrenadeWorld, ThrownGrenadeSettlesShowsItsRingRegistersItsHazardAndExplodesAfterItsFuse) {
    Vec3 up(0.0f, 1.0f, 0.0f);
    Grenade* g = makeGrenade(kGrenade1Prefab, up * (kPlanetRadius + 0.5f));
    ASSERT_NE(g, nullptr);
    g->thrownByPlayer = true;
    // It leaves half a unit above the ground, moving sideways at 4.75 and upwards at 1, so it
    // really has to land before the position check further down can hold.
    g->rb->setVelocity(Vec3(1.0f, 0.0f, 0.0f) * 4.75f + up);
    g->activate();

    EXPECT_TRUE(g->isActive);
    EXPECT_FLOAT_EQ(g->timerDuration, 3.0f);
    EXPECT_FLOAT_EQ(g->freezeTimerTarget, 0.775f);
    ASSERT_TRUE(g->hazardObject);
    EXPECT_FLOAT_EQ(g->hazardObject->distanceEffect, 2.1f);
    EXPECT_EQ(g->hazardObject->objectTransform, g->physicsTransform);
    EXPECT_TRUE(colliderListed(*g));

    seconds(0.7f);
    EXPECT_FALSE(g->isFrozen);
    EXPECT_FALSE(g->grenadeRing->gameObject().activeSelf());
    EXPECT_FALSE(hazardListed(*g)) << "the hazard is registered only once the grenade lies still";

    seconds(0.15f);
    ASSERT_TRUE(g->isFrozen);
    EXPECT_TRUE(g->grenadeRing->gameObject().activeSelf());
    EXPECT_TRUE(hazardListed(*g));
    EXPECT_NEAR(glm::length(g->position()), kPlanetRadius + kGrenadeRadius, 0.05f) << "it lies on the ground";
    EXPECT_LT(glm::distance(g->grenadeRing->transform().position(), g->frozenPosition), 0.1f);
    for (const auto& s : g->grenadeRing->grenadeSpheres) EXPECT_TRUE(s->activeSelf()) << "nothing hides a marker";

    // Beside where it lies, within the thrower's alert and out of the blast's reach.
    Body listener = listenerAt("Listener", 3.0f, g->frozenPosition);
    seconds(2.0f);
    EXPECT_FALSE(g->hasExploded);
    EXPECT_FALSE(listener.character->isFollowingPlayer);
    seconds(0.2f);
    ASSERT_TRUE(g->hasExploded);
    EXPECT_FALSE(hazardListed(*g));
    EXPECT_FALSE(g->hazardObject->isActive);
    EXPECT_FALSE(colliderListed(*g));
    EXPECT_FALSE(g->grenadeRing->gameObject().activeSelf());
    EXPECT_FALSE(g->graphicsObject->activeSelf());
    EXPECT_TRUE(listener.character->isFollowingPlayer) << "the blast warns the enemies round it";
    EXPECT_FLOAT_EQ(listener.character->hitpoints, 100.0f);

    // The reference turns false once the object is destroyed, which the raw pointer cannot show.
    // After the last wait g points at a destroyed object and must not be used.
    vk::Ref<vk::GameObject> object(g->gameObject());
    seconds(2.9f);
    EXPECT_TRUE(object) << "kept 3 s for its sound";
    seconds(0.2f);
    EXPECT_FALSE(object);
}

// The blast comes at 0.3 s and the checks at 1.3 s, so the 0.775 s settling time passes in
// between. A settling clock that kept running after the blast would freeze the grenade, show the
// ring and register the hazard too late for anything to remove it. The grenade's object is still
// there to inspect, as it outlives its blast by 3 s.
TEST_F(GrenadeWorld, GrenadeThatExplodesBeforeItSettlesNeverShowsItsRingButLeavesNoHazardBehind) {
    Grenade* g = grenadeOnGround();
    seconds(0.3f);
    g->explode();
    seconds(1.0f);
    EXPECT_FALSE(g->isFrozen);
    EXPECT_FALSE(g->grenadeRing->gameObject().activeSelf());
    EXPECT_FALSE(hazardListed(*g));
    EXPECT_FALSE(g->hazardObject->isActive);
    EXPECT_FALSE(colliderListed(*g));
}

TEST_F(GrenadeWorld, RulesSetTheClocksAndWhetherEnemiesAvoidTheGrenade) {
    struct Row {
        bool arcade;
        float fuse;
        float settle;
        bool hazardListed;
    };
    for (const Row& r : {Row{false, 3.0f, 0.775f, true}, Row{true, 1.5f, 0.9f, false}}) {
        SCOPED_TRACE(r.arcade ? "arcade" : "campaign");
        // The rule must be in place before the grenade is made and activated, as its clocks are
        // read straight afterwards.
        level->isArcade = r.arcade;
        Grenade* g = grenadeOnGround();
        EXPECT_FLOAT_EQ(g->timerDuration, r.fuse);
        EXPECT_FLOAT_EQ(g->freezeTimerTarget, r.settle);
        // In arcade this is 0.95 s, past the settling time of 0.9 s but short of the 1.5 s fuse,
        // so the grenade is frozen and still whole when it is checked.
        seconds(r.settle + 0.05f);
        EXPECT_TRUE(g->isFrozen);
        EXPECT_EQ(hazardListed(*g), r.hazardListed);
        // Both rows use the same spot, so this one is set off to avoid leaving a live grenade
        // under the next.
        g->explode();
    }
}

// The expected delays follow 0.05 s per unit of distance: 1.5 gives 0.075 s and 1.8 gives 0.09 s.
// The edge is tested from both sides through the 0.2 hitbox radius. At 1.8 the collider begins at
// 1.6, inside the reach of 1.7, while at 1.95 it begins at 1.75, outside it.
TEST_F(GrenadeWorld, BlastHurtsCharactersInReachAfterADelayThatGrowsWithDistance) {
    struct Row {
        const char* name;
        float distance;
        bool behindWall;
        float delay;  // < 0: not hurt
    };
    const Row rows[] = {
        {"close", 0.5f, false, 0.025f},
        {"at 1.5", 1.5f, false, 0.075f},
        {"collider reaching into the blast", 1.8f, false, 0.09f},
        {"wholly beyond 1.7", 1.7f + kHitboxRadius + 0.05f, false, -1.0f},
        {"behind a wall", 1.5f, true, -1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Body victim = characterAt(std::string("Victim") + r.name, r.distance);
        // At an arc of 0.75 the wall stands halfway to the victim at 1.5, a distance that does
        // hurt in the open row above. Only the wall can account for the difference.
        ObstacleHitbox* wall = r.behindWall ? wallAt(0.75f) : nullptr;
        frames(1);
        PlayerCharacter& c = *victim.character;
        Grenade* g = grenadeOnGround();
        g->explode();
        EXPECT_FLOAT_EQ(c.hitpoints, 100.0f) << "the blast takes time to arrive";
        // No frame has run since explode(), so this shows that the blast picks its victims within
        // the call and leaves just the damage for later.
        EXPECT_EQ(c.damagePending, r.delay >= 0.0f);
        if (r.delay >= 0.0f) {
            EXPECT_NEAR(c.damageDelayTarget, r.delay, 0.002f);
        }
        // This outlasts the longest expected delay, 0.09 s, so a hit that was due has landed by
        // now.
        seconds(0.2f);
        // A second hit from the same blast would land the first at once and
        // take 4 in all.
        EXPECT_FLOAT_EQ(c.hitpoints, r.delay < 0.0f ? 100.0f : 98.0f) << "one hit per character";
        EXPECT_FALSE(c.damagePending);
        scene().destroy(*victim.root);
        if (wall) scene().destroy(wall->gameObject());
        frames(1);
    }
}

// At a distance of 1.0 the victim would be hurt by an ordinary blast. The flag alone must spare
// it, while the grenade still counts as exploded.
TEST_F(GrenadeWorld, TutorialBlastIsForShowOnly) {
    Body victim = characterAt("Victim", 1.0f);
    frames(1);
    level->isTutorialAnimating = true;
    Grenade* g = grenadeOnGround();
    g->explode();
    EXPECT_TRUE(g->hasExploded);
    EXPECT_FALSE(victim.character->damagePending);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(victim.character->hitpoints, 100.0f);
}

TEST_F(GrenadeWorld, OnlyThePlayersGrenadesAlertEnemiesWiderForTheBigOne) {
    struct Row {
        const char* name;
        const char* path;
        bool thrownByPlayer;
        bool alertEnemies;
        float listener;  // the enemy's distance from the grenade
        bool alerted;
    };
    // Earshot is 4 (6 for the big one) from the grenade; the enemy's hitbox
    // reaches 0.2 past its centre.
    const Row rows[] = {
        {"within earshot", kGrenade1Prefab, true, true, 3.6f, true},
        {"beyond earshot", kGrenade1Prefab, true, true, 4.4f, false},
        {"big one, within", kGrenade2Prefab, true, true, 5.6f, true},
        {"big one, beyond", kGrenade2Prefab, true, true, 6.4f, false},
        {"an enemy's grenade", kGrenade1Prefab, false, true, 3.0f, false},
        {"alerts switched off", kGrenade1Prefab, true, false, 3.0f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Body listener = listenerAt("Listener", r.listener);
        frames(1);
        Grenade* g = grenadeOnGround(r.path);
        // Both flags are set after activation and just before the blast, so the test relies on
        // explode() reading them at that moment.
        g->thrownByPlayer = r.thrownByPlayer;
        g->alertEnemies = r.alertEnemies;
        g->explode();
        EXPECT_EQ(listener.character->isFollowingPlayer, r.alerted);
        EXPECT_FLOAT_EQ(listener.character->hitpoints, 100.0f) << "out of the blast's reach";
        scene().destroy(*listener.root);
        frames(1);
    }
}

// The wall is 4 wide, so it reaches 2 to either side, more than the ring's radius of 1.7. No
// marker beyond it can be seen round its ends, and the distance towards the wall alone decides
// which ones are hidden.
TEST_F(GrenadeWorld, RingHidesTheMarkersAWallCoversFromTheGrenade) {
    ObstacleHitbox* wall = wallAt(1.0f);
    ASSERT_NE(wall, nullptr);
    Grenade* g = grenadeOnGround();
    seconds(0.85f);
    ASSERT_TRUE(g->isFrozen);
    int hidden = 0;
    const auto& spheres = g->grenadeRing->grenadeSpheres;
    ASSERT_EQ(spheres.size(), static_cast<size_t>(kGrenadeRingMarkers));
    for (const auto& s : spheres) {
        ASSERT_TRUE(s->getComponent<GrenadeSphere>());
        // How far towards the wall the marker lies, along the ground.
        float towardWall = s->transform().position().x - g->position().x;
        // The wall's centre is about 1.0 away and it is 0.1 thick, so its far face lies near 1.05
        // and this limit falls just behind it.
        bool behind = towardWall > 1.1f;
        EXPECT_EQ(s->activeSelf(), !behind) << "marker " << towardWall << " towards the wall";
        hidden += behind ? 1 : 0;
    }
    // Without this the loop could pass with no marker beyond the wall at all, which would prove
    // nothing about hiding.
    EXPECT_GT(hidden, 0);
}

// Whether a target goes off is checked straight after the source's call with no frame in between,
// so a chain of blasts must run within that call. The distances here are arcs along the ground,
// unlike the straight lines used for characters.
TEST_F(GrenadeWorld, BlastsSetOffGrenadesButGrenadesNeverSetOffMines) {
    enum class Kind { GRENADE, MINE };
    struct Row {
        const char* name;
        Kind source;
        Kind target;
        float distance;
        bool setOff;
    };
    const Row rows[] = {
        {"grenade by a grenade", Kind::GRENADE, Kind::GRENADE, 1.0f, true},
        {"grenade out of reach", Kind::GRENADE, Kind::GRENADE, 2.5f, false},
        {"mine by a grenade", Kind::GRENADE, Kind::MINE, 1.0f, false},
        {"grenade by a mine", Kind::MINE, Kind::GRENADE, 1.0f, true},
        {"grenade out of a mine's reach", Kind::MINE, Kind::GRENADE, 2.2f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        float angle = r.distance / kPlanetRadius;
        Grenade* targetGrenade = r.target == Kind::GRENADE ? grenadeOnGround(kGrenade1Prefab, angle) : nullptr;
        Mine* targetMine = r.target == Kind::MINE ? mineAt(angle) : nullptr;
        Grenade* sourceGrenade = r.source == Kind::GRENADE ? grenadeOnGround() : nullptr;
        Mine* sourceMine = r.source == Kind::MINE ? mineAt(0.0f) : nullptr;
        frames(1);
        if (sourceGrenade) sourceGrenade->explode();
        // This sets the mine off directly, skipping the beep that triggerMine() would begin.
        if (sourceMine) sourceMine->explodeMine();
        if (targetGrenade) {
            EXPECT_EQ(targetGrenade->hasExploded, r.setOff);
        }
        if (targetMine) {
            EXPECT_EQ(targetMine->hasExploded, r.setOff);
            // A mine passes through a beeping stage before it goes off, so hasExploded alone would
            // miss one that the grenade had merely armed.
            EXPECT_FALSE(targetMine->m_Triggered);
        }
        // In the rows where the target survives, it is still live. It has to be cleared away, or
        // it would lie within the next row's scene and could go off there.
        if (targetGrenade && !targetGrenade->hasExploded) targetGrenade->explode();
        if (targetMine) scene().destroy(targetMine->gameObject());
        frames(1);
    }
}

// The obstacle stands at the top, so the grenade's arc from the top is also its distance from the
// obstacle's foot. The crate row repeats the barrel's distance of 1.0 and changes just
// isExplodable, so that flag must be what decides.
TEST_F(GrenadeWorld, ExplodingObstacleSetsOffTheGrenadesInItsReach) {
    struct Row {
        const char* name;
        float distance;  // of the grenade from the obstacle's foot, along the ground
        bool explodable;
        bool setOff;
    };
    const Row rows[] = {
        {"beside a barrel", 1.0f, true, true},
        {"at the blast's edge", 2.0f, true, true},
        {"out of reach", 3.0f, true, false},
        {"beside a crate that only breaks", 1.0f, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ObstacleHitbox* barrel = wallAt(0.0f, 0.3f);
        barrel->isDestructable = true;
        barrel->isExplodable = r.explodable;
        Grenade* g = grenadeOnGround(kGrenade1Prefab, r.distance / kPlanetRadius);
        frames(1);
        ASSERT_FALSE(g->hasExploded);
        barrel->destroyObstacle(false);
        EXPECT_EQ(g->hasExploded, r.setOff) << "at once, with the obstacle's own blast";
        // A grenade the obstacle left whole is set off here, so that the next row does not begin
        // with a live one on the ground.
        if (!g->hasExploded) g->explode();
        frames(1);
    }
}

// The mine is still whole at 0.25 s and gone off at 0.35 s, which brackets the 0.3 s beep. Its
// damage differs from a grenade's: one point instead of two, taken at once with nothing left
// pending.
TEST_F(GrenadeWorld, MineBeepsForAThirdOfASecondThenExplodesAndHurtsWhoIsNear) {
    Mine* mine = mineAt(0.0f);
    ASSERT_NE(mine, nullptr);
    Body near = characterAt("Near", 1.0f);
    Body far = characterAt("Far", 2.3f);
    frames(1);
    EXPECT_EQ(mine->m_MineLight->sharedMaterial(), mine->m_IdleLightMaterial.get());

    mine->triggerMine();
    EXPECT_TRUE(mine->m_Triggered);
    EXPECT_EQ(mine->m_MineLight->sharedMaterial(), mine->m_TriggeredLightMaterial.get());
    // Triggering a mine that is already beeping must not lead to a second blast. The hit points
    // below would show it as 98 instead of 99.
    mine->triggerMine();
    seconds(0.25f);
    EXPECT_FALSE(mine->hasExploded) << "still beeping";
    seconds(0.1f);
    ASSERT_TRUE(mine->hasExploded);
    EXPECT_FALSE(mine->m_Triggered);
    EXPECT_FALSE(mine->m_MineMesh->activeSelf());
    EXPECT_FALSE(mine->getComponent<vk::SphereCollider>()->enabled());

    EXPECT_FLOAT_EQ(near.character->hitpoints, 99.0f) << "one point, at once";
    EXPECT_FALSE(near.character->damagePending);
    EXPECT_FLOAT_EQ(far.character->hitpoints, 100.0f);

    // The mine's object is still there at this point, so the call is valid and has to be turned
    // down by the mine itself.
    mine->triggerMine();
    EXPECT_FALSE(mine->m_Triggered) << "an exploded mine is not armed again";
    vk::Ref<vk::GameObject> object(mine->gameObject());
    // The blast came at about 0.3 s and the clock now stands at 0.35 s. The checks therefore fall
    // roughly 1.95 s and 2.15 s after it, around a stay of 2 s.
    seconds(1.9f);
    EXPECT_TRUE(object);
    seconds(0.2f);
    EXPECT_FALSE(object);
}

// The body is put down in the same direction as the mine, so it stands right on it. Both rows use
// a body that is not the player's, leaving the character type as the one difference.
TEST_F(GrenadeWorld, MineIsArmedByAVehicleRollingOntoItNeverByASoldier) {
    struct Row {
        PlayerCharacter::CharacterTypes type;
        bool armed;
    };
    for (const Row& r : {Row{PlayerCharacter::CharacterTypes::HUMAN, false},
                         Row{PlayerCharacter::CharacterTypes::VEHICLE, true}}) {
        SCOPED_TRACE(std::string(enumName(r.type)));
        Mine* mine = mineAt(0.3f);
        frames(1);
        BodyPlan plan;
        plan.type = r.type;
        plan.isPlayer = false;
        plan.up = tipped(0.3f);
        Body b = addBody("Walker", planets[0], plan);
        frames(3);
        // Either state counts as armed, because m_Triggered goes back to false when the mine
        // explodes.
        EXPECT_EQ(mine->m_Triggered || mine->hasExploded, r.armed);
        scene().destroy(*b.root);
        scene().destroy(mine->gameObject());
        frames(1);
    }
}

// A bullet flies at a reflecting wall in empty space (no planet pulls it).
class ReflectWorld : public planet_world::PlanetWorld {
protected:
    // For a shot that is not a bullet, bullet and flight stay null. The rigidbody belongs to the
    // ball, a child of the shot's root object.
    struct Shot {
        Bullet* bullet = nullptr;
        GravityObject* flight = nullptr;
        vk::Rigidbody* rb = nullptr;
    };

    // The wall's near face lies at x = 0.9, half its 0.2 thickness before its centre. A ball of
    // radius 0.1 fired from the origin touches it with its centre at x = 0.8, which takes 0.2 s at
    // a speed of 4 and about 0.27 s at 3.
    void SetUp() override {
        PlanetWorld::SetUp();
        vk::GameObject& wall = scene().createObject("Reflector");
        wall.setLayer(vk::layers::kObstacles);
        wall.transform().setPosition({1.0f, 0.0f, 0.0f});
        wall.addComponent<vk::BoxCollider>()->setSize({0.2f, 3.0f, 6.0f});
        wall.addComponent<ReflectHitbox>();
    }

    void seconds(float s) { frames(static_cast<int>(std::lround(s / planet_world::kFrame))); }

    Shot fire(const Vec3& velocity, bool isBullet) {
        Shot s;
        vk::GameObject& root = scene().createObject("Shot");
        if (isBullet) {
            s.bullet = root.addComponent<Bullet>();
            // The flight's own steps are not under test: it stays switched off.
            vk::GameObject& flight = scene().createObject("Flight", &root.transform());
            // The object is switched off before the component is added, so the flight is not
            // active even for a moment.
            flight.setActive(false);
            s.flight = flight.addComponent<GravityObject>();
            s.bullet->gravityObject = s.flight;
        }
        vk::GameObject& ball = scene().createObject("Ball", &root.transform());
        ball.addComponent<vk::SphereCollider>()->setRadius(0.1f);
        // The reflector knows a bullet by the hit detector on its ball.
        if (isBullet) ball.addComponent<BulletHitbox>();
        s.rb = ball.addComponent<vk::Rigidbody>();
        // With neither gravity nor a planet, nothing but the wall can change the velocity, so the
        // result can be compared with an exact mirror image.
        s.rb->useGravity = false;
        s.rb->setVelocity(velocity);
        // The spin is there to be lost: the test expects a reflected bullet to come away with
        // practically none.
        s.rb->setAngularVelocity({0.0f, 5.0f, 0.0f});
        return s;
    }
};

TEST_F(ReflectWorld, BulletIsMirroredAboutTheFaceItStruckAndMayHitItsShooter) {
    struct Row {
        const char* name;
        Vec3 velocity;
        bool isBullet;
    };
    const Row rows[] = {
        {"head on", {4.0f, 0.0f, 0.0f}, true},
        {"at an angle", {4.0f, 0.0f, 2.0f}, true},
        {"from the other side of the normal", {3.0f, 1.0f, -3.0f}, true},
        {"not a bullet", {4.0f, 0.0f, 0.0f}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Shot s = fire(r.velocity, r.isBullet);
        // Even the slowest shot, at 3 towards the wall, has struck by about 0.27 s, so half a
        // second leaves time to move clear of the face.
        seconds(0.5f);
        Vec3 v = s.rb->velocity();
        if (!r.isBullet) {
            // Ordinary physics may push the ball back a little, so the limit is half the incoming
            // speed. From 4 it may come back at less than 2, while a mirrored bullet would come
            // back at 4.
            EXPECT_GT(v.x, -0.5f * r.velocity.x) << "only bullets bounce";
            EXPECT_FALSE(s.flight) << "no bullet here to make vulnerable";
        } else {
            // The struck face is at right angles to x, so mirroring flips x and keeps the rest:
            // (3, 1, -3) becomes (-3, 1, -3), with the speed unchanged.
            Vec3 mirrored{-r.velocity.x, r.velocity.y, r.velocity.z};
            EXPECT_LT(glm::distance(v, mirrored), 0.05f) << v.x << " " << v.y << " " << v.z;
            EXPECT_LT(glm::length(s.rb->angularVelocity()), 1e-3f);
            EXPECT_TRUE(s.flight->rotationLocked);
            EXPECT_TRUE(s.bullet->collideWithShooter) << "it may now hit the one who fired it";
            EXPECT_FALSE(s.bullet->hasExploded);
        }
        // Destroying the ball alone would leave the root with its Bullet and flight behind, so the
        // parent is taken when there is one.
        scene().destroy(s.rb->gameObject().parentObject() ? *s.rb->gameObject().parentObject() : s.rb->gameObject());
        frames(1);
    }
}

// This runs without the planet fixture, so it needs an engine of its own, created before the
// templates are registered. Templates are instantiated here but not activated, so it is their
// assembly that is tested and not their behaviour.
TEST(HazardTemplates, EveryPathTheGameLoadsBuildsItsKind) {
    vk::Engine engine;
    registerHazardPrefabs();
    struct Row {
        const char* path;
        float effectRadius;
        ExplosionEffect::ExplosionTypes explosion;
    };
    for (const Row& r : {Row{"prefabs/grenades/GRENADE_1", 1.0f, ExplosionEffect::ExplosionTypes::GRENADE},
                         Row{"prefabs/grenades/GRENADE_2", 1.5f, ExplosionEffect::ExplosionTypes::GRENADE_BIG}}) {
        SCOPED_TRACE(r.path);
        vk::Ref<vk::GameObject> g = vk::Resources::instantiate(r.path);
        ASSERT_TRUE(g);
        Grenade* grenade = g->getComponent<Grenade>();
        ASSERT_NE(grenade, nullptr);
        EXPECT_FLOAT_EQ(grenade->effectRadius, r.effectRadius);
        EXPECT_EQ(grenade->explosionType, r.explosion);
        EXPECT_TRUE(grenade->rb && grenade->physicsTransform && grenade->grenadeCollider && grenade->graphicsObject &&
                    grenade->audioSources && grenade->grenadeRing && grenade->grenadeRingAlign);
        // Markers and points are checked to be equal in number, so no marker lacks a point and no
        // point lacks a marker.
        EXPECT_EQ(grenade->grenadeRing->grenadeSpheres.size(), grenade->grenadeRing->grenadeSpherePoints.size());
        // Markers outline the blast's reach.
        for (const auto& p : grenade->grenadeRing->grenadeSpherePoints) {
            Vec3 local = p->localPosition();
            // The reach scales with effectRadius: 1.7 for the first grenade and 2.55 for the big
            // one. Height is left out, so a point may sit above or below the ring's plane.
            EXPECT_NEAR(std::hypot(local.x, local.z), 1.7f * r.effectRadius, 1e-4f);
        }
    }
    vk::Ref<vk::GameObject> mine = vk::Resources::instantiate("prefabs/Hazards/Mine");
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->getComponent<Mine>() && mine->getComponent<AlignWithSurface>() &&
                mine->getComponent<ObstacleHitbox>());
    ASSERT_NE(mine->getComponent<vk::Collider>(), nullptr);
    EXPECT_TRUE(mine->getComponent<vk::Collider>()->isTrigger());
    vk::Ref<vk::GameObject> reflector = vk::Resources::instantiate(kReflectorPrefab);
    ASSERT_TRUE(reflector);
    EXPECT_TRUE(reflector->getComponent<ReflectHitbox>() && reflector->getComponent<ObstacleHitbox>() &&
                reflector->getComponent<vk::Collider>());
    EXPECT_TRUE(vk::Resources::instantiate(kGrenadeGraphics2Prefab));
}

}  // namespace
