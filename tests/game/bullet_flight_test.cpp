// Bullets in a small world of their own: one planet, a shooter and a target
// body. Each shot is made from its template and set up the way a firing
// character sets it up, then the world runs frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Bullet.h"
#include "combat/BulletAudioSources.h"
#include "combat/BulletHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "content/prefabs/bullet_prefabs.h"
#include "content/prefabs/hazard_prefabs.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "tests/game/planet_world.h"
#include "visuals/Effect.h"

namespace {

using namespace planet_world;

// The defaults describe a plain pistol round, and tests name just the fields they change.
// Designated initialisers have to follow the declaration order, so moving a field here can break
// the calls.
struct Shot {
    float speed = 1.0f;
    float lifeTimeTarget = 10.0f;
    float aoeEffect = 0.0f;
    bool explodeOnMiss = false;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::PISTOL;
    bool destroyObstacles = true;
    const char* path = "prefabs/BULLETS/BULLET_SMALL";
};

class BulletFlight : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        // SetUp runs for every test, but the templates are registered only the first time it gets
        // here.
        static bool registered = false;
        if (!registered) {
            registerBulletPrefabs();
            registered = true;
        }
        planet = &addPlanet(vk::Vec3(0.0f));
        // The hitbox is attached before setup() runs, so the body already has its extra collider
        // by then.
        shooter = withHitbox(makeBody("Shooter", *planet));
        shooter.gravity->setup();
        // The shooter doubles as the level's player, which is why its shots count as the player's.
        level->playerCharacterClass = shooter.character;
    }

    // A character's hitbox wraps the standing figure and is the body's
    // extra collider, as on the soldier's template.
    Body withHitbox(Body b) {
        vk::GameObject& hb = b.character->hitbox->gameObject();
        hb.transform().setLocalPosition(vk::Vec3(0.0f));
        auto* box = hb.addComponent<vk::BoxCollider>();
        box->setSize({0.4f, 0.8f, 0.4f});
        box->setCenter({0.0f, 0.15f, 0.0f});
        box->setIsTrigger(true);
        // The list is replaced, not extended, so the box becomes the body's single extra collider.
        b.gravity->extraColliders = {box};
        return b;
    }

    // Fired from the shooter's muzzle along its aim (the heading's forward).
    Bullet& fire(const Shot& s) {
        vk::Transform& aim = *shooter.gravity->aimRotationTransform.get();
        vk::Vec3 muzzle = shooter.rb->position() + aim.forward() * 0.4f + aim.up() * 0.3f;
        vk::GameObject* go = vk::Resources::instantiate(s.path, muzzle, vk::math::kIdentity).get();
        EXPECT_NE(go, nullptr);
        Bullet* b = go->getComponent<Bullet>();
        // The bullet's own ball passes through obstacles by default here. A test that needs it to
        // touch one turns this off after firing.
        b->gravityObject->ignoreObstacles = true;
        b->speed = s.speed;
        b->lifeTimeTarget = s.lifeTimeTarget;
        b->aoeEffect = s.aoeEffect;
        b->explodeOnMiss = s.explodeOnMiss;
        b->weaponType = s.weaponType;
        b->destroyObstacles = s.destroyObstacles;
        b->damage = 2.0f;
        b->shooterObject = shooter.root;
        b->gravityObject->rotationLockedForced = true;
        // Comes last, so that setup() finds the speed, life, damage and shooter already in place.
        b->setup();
        return *b;
    }

    // Runs until the bullet explodes or `seconds` pass; the bullet's age then.
    float flyUntilExploded(Bullet& b, float seconds) {
        // The bullet may be destroyed during a frame, so it is held through a Ref that can be
        // tested. A result of -1 means it is gone; any other age does not tell an explosion from a
        // timeout, and callers check hasExploded for that.
        vk::Ref<Bullet> ref(&b);
        for (float t = 0.0f; t < seconds; t += kFrame) {
            frames(1);
            if (!ref || ref->hasExploded) break;
        }
        return ref ? ref->lifeTime : -1.0f;
    }

    // An effect that no longer exists counts as not shown, the same as an inactive one.
    static bool shown(const vk::Ref<Effect>& e) { return e && e->gameObject().activeSelf(); }

    Planet* planet = nullptr;
    Body shooter;
};

TEST_F(BulletFlight, ComesRoundThePlanetAndHitsItsShooterOnlyAfterItsFirstSecond) {
    // A fast round with a long life, so that one lap fits in it.
    Bullet& b = fire({.speed = 3.0f, .lifeTimeTarget = 30.0f});
    vk::Ref<Bullet> ref(&b);
    float lapStart = 0.0f;
    vk::Vec3 start = b.physicsPosition();
    float farthest = 0.0f;
    // 60 * 30 frames are 30 s, the same as the round's life, so the loop does not cut the flight
    // short.
    for (int i = 0; i < 60 * 30 && !ref->hasExploded; ++i) {
        frames(1);
        // The far side of the planet is two radii from the muzzle. Passing 90% of that distance
        // shows that the round travelled round and did not turn back early.
        farthest = std::max(farthest, glm::distance(ref->physicsPosition(), start));
        if (ref->lifeTime < Bullet::kShooterSafeTime) {
            EXPECT_FALSE(ref->collideWithShooter) << "age " << ref->lifeTime;
        }
        // Overwritten on every frame, so after the loop it holds the age at which the bullet
        // exploded.
        lapStart = ref->lifeTime;
    }
    ASSERT_TRUE(ref->hasExploded) << "still flying after 30 s; it got " << farthest << " from the muzzle";
    EXPECT_GT(farthest, 2.0f * kPlanetRadius * 0.9f) << "it went round the far side";
    EXPECT_GT(lapStart, Bullet::kShooterSafeTime);
    // Rules out expiry as the reason for the explosion, which would also set hasExploded.
    EXPECT_LT(ref->lifeTime, ref->lifeTimeTarget) << "it hit something before it expired";
    EXPECT_TRUE(ref->collideWithShooter);
    EXPECT_LT(glm::distance(ref->physicsPosition(), shooter.rb->position()), 0.8f) << "it ended on the shooter";
    EXPECT_TRUE(shown(ref->explodeParticles));
    EXPECT_FALSE(shown(ref->explodeMissParticles));
    EXPECT_TRUE(ref->gravityObject->isDisposed);
}

TEST_F(BulletFlight, AgeStartsOnlyOnceTheBodyMoves) {
    Bullet& b = fire({});
    // Before landing the body is held still: no age, no sweep.
    frames(2);
    EXPECT_FALSE(b.movementStarted);
    EXPECT_FLOAT_EQ(b.lifeTime, 0.0f);
    frames(30);
    EXPECT_TRUE(b.movementStarted);
    EXPECT_GT(b.lifeTime, 0.0f);
    // An age below the length of these 30 frames shows that at least one of them, spent waiting to
    // land, was not counted.
    EXPECT_LT(b.lifeTime, 30 * kFrame);
}

// Both rows carry the same blast radius of 3. Only the one with explodeOnMiss hurts the target and
// shows the hit effect; the other fades with the miss effect and does no damage.
TEST_F(BulletFlight, ExpiryEndsTheBulletAsAMissOrAsAnAudibleHit) {
    struct Row {
        bool explodeOnMiss;
        bool targetHurt;
        bool hitEffect;
    } rows[] = {{false, false, false}, {true, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.explodeOnMiss ? "explodeOnMiss" : "silent miss");
        Bullet& b = fire({.lifeTimeTarget = 0.1f, .aoeEffect = 3.0f, .explodeOnMiss = r.explodeOnMiss});
        vk::Ref<Bullet> ref(&b);
        BodyPlan plan;
        plan.isPlayer = false;
        plan.up = glm::normalize(vk::Vec3(0.15f, 1.0f, 0.0f));  // beside the path, inside the blast
        Body target = withHitbox(makeBody("Target", *planet, plan));
        target.gravity->setup();
        float age = flyUntilExploded(b, 2.0f);
        ASSERT_TRUE(ref && ref->hasExploded);
        // Reaching the full 0.1 s shows that the bullet expired and was not ended earlier by a
        // collision.
        EXPECT_GE(age, 0.1f);
        EXPECT_EQ(target.character->hitpoints < 100.0f, r.targetHurt);
        EXPECT_EQ(shooter.character->hitpoints, 100.0f) << "area damage spares the shooter";
        EXPECT_EQ(shown(ref->explodeParticles), r.hitEffect);
        EXPECT_EQ(shown(ref->explodeMissParticles), !r.hitEffect);
        // The target is removed so that the next row's blast has a single body to hurt.
        vk::destroy(*target.root);
        frames(1);
    }
}

TEST_F(BulletFlight, SweepHitsAnObstacleOnItsPath) {
    using W = PlayerCharacter::HumanWeapons;
    // An obstacle starts with 3 hitpoints, and a hit that does not destroy it costs 1, although
    // the bullet's damage is 2. A crate breaks when the bullet destroys obstacles; a barrel also
    // breaks under a sniper round without that flag, but not under a rifle round.
    struct Row {
        const char* name;
        bool destructible;
        bool explodable;
        bool destroyObstacles;
        W weapon;
        bool destroyed;
        float hitpointsAfter;
        bool hitEffect;
    } rows[] = {
        {"crate, destroying bullet", true, false, true, W::PISTOL, true, 3.0f, true},
        // An indestructible obstacle stops the bullet and stays.
        {"rock", false, false, true, W::PISTOL, false, 3.0f, false},
        {"crate, plain bullet", true, false, false, W::PISTOL, false, 2.0f, true},
        {"barrel, sniper bullet", true, true, false, W::SNIPER, true, 3.0f, true},
        {"barrel, rifle bullet", true, true, false, W::ASSAULT_RIFLE, false, 2.0f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        vk::Transform& aim = *shooter.gravity->aimRotationTransform.get();
        // The planet's centre is the origin, so normalising a point gives the up direction there.
        // This one lies 2 units ahead of the shooter along its aim.
        vk::Vec3 up = glm::normalize(shooter.rb->position() + aim.forward() * 2.0f);
        vk::GameObject& wall = scene().createObject("Wall");
        wall.setLayer(vk::layers::kObstacles);
        wall.transform().setPosition(up * (kPlanetRadius + 0.3f));
        // The wall faces along the aim, so the round meets its broad side and has just the 0.1
        // depth to cross.
        wall.transform().setRotation(vk::math::lookRotation(aim.forward(), up));
        auto* box = wall.addComponent<vk::BoxCollider>();
        box->setSize({1.0f, 0.8f, 0.1f});
        auto* ob = wall.addComponent<ObstacleHitbox>();
        ob->isDestructable = r.destructible;
        ob->isExplodable = r.explodable;
        // The bullet's ball ignores obstacles, so only the sweep can find it.
        level->obstacleColliders = {box};

        // A broken wall is gone by the time the bullet has ended.
        const vk::Vec3 wallAt = wall.transform().position();
        // Both references are taken before the shot, because a destroyed wall takes its object and
        // its hitbox with it.
        vk::Ref<vk::GameObject> wallRef(&wall);
        vk::Ref<ObstacleHitbox> obRef(ob);
        Bullet& b = fire({.weaponType = r.weapon, .destroyObstacles = r.destroyObstacles});
        vk::Ref<Bullet> ref(&b);
        flyUntilExploded(b, 2.0f);
        ASSERT_TRUE(ref && ref->hasExploded);
        EXPECT_LT(glm::distance(ref->physicsPosition(), wallAt), 0.7f) << "it ended at the wall";
        // A destroyed obstacle takes its object with it; one left standing
        // shows what the hit cost it.
        EXPECT_EQ(!obRef || obRef->isDestroyed, r.destroyed);
        // Skipped when the obstacle is gone. If a destroyed one is still there, its hitpoints are
        // expected to be untouched at 3.
        if (ObstacleHitbox* left = obRef.get()) {
            EXPECT_FLOAT_EQ(left->hitpoints, r.hitpointsAfter);
        }
        EXPECT_EQ(shown(ref->explodeParticles), r.hitEffect);
        // What is heard follows what is shown: a thud on the rock, a crack on the rest.
        vk::AudioSource* sound = ref->bulletAudioSources->explodeSound.get();
        ASSERT_TRUE(sound && sound->clip);
        EXPECT_TRUE(sound->isPlaying());
        EXPECT_EQ(sound->clip->name(), r.hitEffect ? "Sound/weapons/bullet_hit" : "Sound/weapons/bullet_miss");
        // The list points at this wall's box, so it is emptied before the wall is destroyed.
        level->obstacleColliders.clear();
        if (vk::GameObject* w = wallRef.get()) vk::destroy(*w);
        frames(1);
    }
}

// The fixed radius depends on who fired and on auto-aim. An enemy's shell keeps the template's
// size, and so does the player's bullet with auto-aim outside the arcade. With auto-aim in the
// arcade the player's RPG shell still gets 0.3.
TEST_F(BulletFlight, HitRadiusIsFixedForThePlayersAimedShots) {
    using B = Bullet::BulletTypes;
    struct Row {
        const char* path;
        B type;
        bool byPlayer;
        bool arcade;
        bool autoAim;
        float expected;  // -1: the template's own trigger
    } rows[] = {
        {"prefabs/BULLETS/BULLET_SMALL", B::BULLET, true, false, false, 0.2f},
        {"prefabs/BULLETS/BULLET_SHELL_RPG", B::SHELL, true, true, true, 0.3f},
        {"prefabs/BULLETS/BULLET_SHELL_FIREBALL", B::SHELL_FIREBALL, true, false, false, 0.4f},
        {"prefabs/BULLETS/BULLET_NUKE", B::NUKE, true, true, false, 0.4f},
        {"prefabs/BULLETS/BULLET_SMALL", B::BULLET, true, false, true, -1.0f},
        {"prefabs/BULLETS/BULLET_SHELL_TANK", B::SHELL, false, true, false, -1.0f},
    };
    BodyPlan enemyPlan;
    enemyPlan.isPlayer = false;
    // Puts the enemy at the bottom of the planet.
    enemyPlan.up = vk::Vec3(0.0f, -1.0f, 0.0f);
    Body enemy = withHitbox(addBody("Enemy", *planet, enemyPlan));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.path) + (r.byPlayer ? " by the player" : " by an enemy"));
        level->isArcade = r.arcade;
        GameManager::isAutoAim = r.autoAim;
        vk::GameObject* go = vk::Resources::instantiate(r.path).get();
        ASSERT_NE(go, nullptr);
        Bullet* b = go->getComponent<Bullet>();
        b->bulletType = r.type;
        b->shooterObject = r.byPlayer ? shooter.root : enemy.root;
        // setup() is not called in this test, so the manager is assigned by hand before the radius
        // is measured.
        b->manager = level;
        BulletHitbox* hb = b->bulletHitbox.get();
        hb->measureHitRadius();
        vk::Collider* trigger = b->gravityObject->extraColliders.front().get();
        // Half the height of the trigger's bounds, read from the template itself so that the table
        // needs no copy of it.
        float own = trigger->bounds().extents.y;
        // The radius used for obstacles stays at the template's size in each row; the fixed values
        // go to hitRadius alone.
        EXPECT_FLOAT_EQ(hb->hitRadiusObstacles, own);
        EXPECT_FLOAT_EQ(hb->hitRadius, r.expected < 0.0f ? own : r.expected);
        vk::destroy(*go);
    }
    // The flag is static and would otherwise carry over into the tests that follow.
    GameManager::isAutoAim = false;
}

// Checks the templates as instantiated, before any firing code has set fields on them. It needs no
// planet or shooter, just an engine for the objects to live in.
TEST(BulletTemplates, EveryKindCarriesItsBodyHitboxEffectsAndSounds) {
    using B = Bullet::BulletTypes;
    vk::Engine engine;
    registerBulletPrefabs();
    struct Row {
        const char* name;
        B kind;
        bool blast;
    } rows[] = {
        {"BULLET_SMALL", B::BULLET, false},          {"BULLET_SHELL_TANK", B::SHELL, true},
        {"BULLET_SHELL_TANK2", B::SHELL, true},      {"BULLET_SHELL_RPG", B::SHELL, true},
        {"BULLET_NUKE", B::NUKE, true},              {"BULLET_SHELL_FIREBALL", B::SHELL_FIREBALL, true},
        {"BULLET_BIG", B::BULLET, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string path = std::string("prefabs/BULLETS/") + r.name;
        ASSERT_TRUE(vk::Resources::hasTemplate(path));
        vk::GameObject* go = vk::Resources::instantiate(path).get();
        ASSERT_NE(go, nullptr);
        Bullet* b = go->getComponent<Bullet>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->bulletType, r.kind);
        // Blast damage and an audible end go together: a template has both or neither.
        EXPECT_EQ(b->aoeEffect > 0.0f, r.blast);
        EXPECT_EQ(b->explodeOnMiss, r.blast) << "shells land audibly, rifle rounds fade";
        GravityObject* body = b->gravityObject.get();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body, go->getComponent<GravityObject>());
        EXPECT_EQ(body->objectType, GravityObject::GravityObjectType::BULLET);
        ASSERT_TRUE(body->gravityCollider && body->rb && body->graphicsTransform && body->rotationTransform);
        ASSERT_EQ(body->extraColliders.size(), 1u);
        EXPECT_TRUE(body->extraColliders.front()->isTrigger());
        BulletHitbox* hb = b->bulletHitbox.get();
        ASSERT_NE(hb, nullptr);
        // The link runs both ways: the bullet knows its hitbox and the hitbox knows its bullet.
        EXPECT_EQ(hb->bullet.get(), b);
        EXPECT_EQ(&hb->gameObject(), &body->gravityCollider->gameObject()) << "the hitbox is on the bullet's ball";
        ASSERT_TRUE(b->explodeParticles && b->explodeMissParticles);
        // The two effects must be separate objects, or a hit could not be told from a miss by
        // which one is active.
        EXPECT_NE(b->explodeParticles.get(), b->explodeMissParticles.get());
        EXPECT_FALSE(b->explodeParticles->systems.empty());
        EXPECT_FALSE(b->explodeMissParticles->systems.empty());
        BulletAudioSources* sounds = b->bulletAudioSources.get();
        ASSERT_NE(sounds, nullptr);
        EXPECT_TRUE(sounds->explodeSound && sounds->thrusterSound);
        EXPECT_TRUE(b->bulletGraphics && b->bulletRenderer && b->renderer);
        // These two templates must bring a speed and a life of their own. The other rows are not
        // checked for them.
        if (r.kind == B::NUKE || std::string_view(r.name) == "BULLET_BIG") {
            EXPECT_GT(b->speed, 0.0f) << "a custom shot keeps its own pace";
            EXPECT_GT(b->lifeTimeTarget, 0.0f);
        }
    }
}

}  // namespace

// A real round fired straight at a real reflector comes back along its path
// and ends on its shooter.
TEST_F(BulletFlight, AReflectorSendsTheRoundBackAtItsShooter) {
    registerHazardPrefabs();
    vk::Transform& aim = *shooter.gravity->aimRotationTransform.get();
    vk::Vec3 ahead = aim.forward();
    vk::Vec3 up = glm::normalize(shooter.rb->position() + ahead * 2.0f);
    // Upright on the ground there, sunk a little as a level sinks its obstacles,
    // its face square to the round's path.
    vk::Vec3 along = glm::normalize(ahead - glm::dot(ahead, up) * up);
    // The plate's origin lies 0.04 below the ground. along is the aim with its vertical part
    // removed, which keeps the plate upright while it faces the round's path.
    vk::GameObject* plate =
        vk::Resources::instantiate(kReflectorPrefab, up * (kPlanetRadius - 0.04f), vk::math::lookRotation(along, up)).get();
    ASSERT_NE(plate, nullptr);
    frames(1);

    Bullet& b = fire({.speed = 1.0f, .lifeTimeTarget = 8.0f});
    // Undoes the default from fire(), because here the ball itself has to meet the plate.
    b.gravityObject->ignoreObstacles = false;
    vk::Ref<Bullet> ref(&b);
    float nearest = 1e9f, farthestAfterTurn = 0.0f;
    bool turned = false;  // struck the plate
    for (int i = 0; i < 60 * 8 && ref && !ref->hasExploded; ++i) {
        frames(1);
        float toPlate = glm::distance(ref->physicsPosition(), plate->transform().position());
        nearest = std::min(nearest, toPlate);
        // Coming within 0.5 of the plate counts as striking it, and the flag stays set from then
        // on. The largest distance after that must pass 1, which a round stuck at the plate would
        // not reach.
        if (toPlate < 0.5f) turned = true;
        if (turned) farthestAfterTurn = std::max(farthestAfterTurn, toPlate);
    }
    EXPECT_TRUE(turned) << "it never struck the plate; nearest " << nearest;
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->hasExploded) << "still flying after 8 s";
    EXPECT_GT(farthestAfterTurn, 1.0f) << "it did not come back from the plate";
    EXPECT_LT(glm::distance(ref->physicsPosition(), shooter.rb->position()), 0.8f) << "it did not end on its shooter";
}
