// The character hitbox: what a bullet hit takes off the character it
// reaches, which bullets are let through, how hard the hit knocks the body,
// and what a collision between the player and another character does. The
// world is one planet with the player (the shooter) and one other
// character; the bullets are bare Bullet objects placed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "combat/Bullet.h"
#include "combat/CharacterHitbox.h"
#include "game/GAMERULES.h"
#include "planet_world.h"
#include "platform/physics/collider.h"

namespace {

using planet_world::Body;
using planet_world::BodyPlan;
using Types = PlayerCharacter::CharacterTypes;
using Kind = Bullet::BulletTypes;

class CharacterHitboxTest : public planet_world::PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        planet = &addPlanet(vk::Vec3(0.0f));
        player = addBody("Player", *planet, {});
        level->playerCharacterClass = player.character;
    }

    Body addTarget(Types type, bool isPlayer = false, float hitpoints = 100.0f) {
        BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.type = type;
        plan.up = {1.0f, 0.2f, 0.0f};
        plan.hitpoints = hitpoints;
        return addBody("Target" + std::to_string(++targets), *planet, plan);
    }

    // A bullet fired by `shooter` (the player unless told otherwise), set
    // up and flying; its graphics face the default way, so its right is +X.
    Bullet& bullet(Kind kind = Kind::BULLET, float damage = 1.0f, const Body* shooter = nullptr) {
        vk::GameObject& go = scene().createObject("Bullet" + std::to_string(++bullets));
        auto* b = go.addComponent<Bullet>();
        b->bulletType = kind;
        b->damage = damage;
        b->isSetup = true;
        b->shooterObject = (shooter ? *shooter : player).root;
        return *b;
    }

    static CharacterHitbox& hitboxOf(const Body& b) { return *b.character->hitbox.get(); }
    static float lost(const Body& b) { return b.character->hitpointsMax - b.character->hitpoints; }

    planet_world::Planet* planet = nullptr;
    Body player;
    int targets = 0;
    int bullets = 0;
};

// What reaches the character: the damage it is dealt and whether the
// bullet ends on it.
struct BulletHitCase {
    const char* name;
    Types target;
    Kind kind;
    bool penetrateArmor;
    float damage;
    bool firedByEnemy;
    float expectLost;
};

class BulletHits : public CharacterHitboxTest, public ::testing::WithParamInterface<BulletHitCase> {};

TEST_P(BulletHits, DealTheBulletsDamageOrAFractionOfItToMachines) {
    const BulletHitCase& c = GetParam();
    Body enemyShooter = addTarget(Types::HUMAN);
    Body target = addTarget(c.target);
    Bullet& b = bullet(c.kind, c.damage, c.firedByEnemy ? &enemyShooter : nullptr);
    b.penetrateArmor = c.penetrateArmor;

    hitboxOf(target).collideWithBullet(b);

    EXPECT_NEAR(lost(target), c.expectLost, 1e-4f);
    EXPECT_TRUE(b.hasExploded) << "a bullet that is not go-through ends on the character it hits";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BulletHits,
    ::testing::Values(BulletHitCase{"SoldierTakesTheFullDamage", Types::HUMAN, Kind::BULLET, false, 1.0f, false, 1.0f},
                      BulletHitCase{"SoldierShotByAnEnemy", Types::HUMAN, Kind::BULLET, false, 2.0f, true, 2.0f},
                      BulletHitCase{"VehicleTakesFifteenPercent", Types::VEHICLE, Kind::BULLET, false, 2.0f, false, 0.3f},
                      BulletHitCase{"TurretTakesFifteenPercentOfAShell", Types::TURRET, Kind::SHELL, false, 4.0f, false,
                                    0.6f},
                      BulletHitCase{"ArmourPiercingHitsAVehicleInFull", Types::VEHICLE, Kind::BULLET, true, 2.0f, false,
                                    2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Bullets that must not hit: each leaves the character untouched and flying.
struct IgnoredCase {
    const char* name;
    void (*prepare)(Bullet&);
    bool ownBullet;
};

class IgnoredBullets : public CharacterHitboxTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredBullets, LeaveTheCharacterAndTheBulletAlone) {
    const IgnoredCase& c = GetParam();
    Body target = addTarget(Types::HUMAN);
    Body& victim = c.ownBullet ? player : target;
    Bullet& b = bullet();
    c.prepare(b);
    const bool explodedBefore = b.hasExploded;

    hitboxOf(victim).collideWithBullet(b);

    EXPECT_FLOAT_EQ(lost(victim), 0.0f);
    EXPECT_EQ(b.hasExploded, explodedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredBullets,
    ::testing::Values(IgnoredCase{"NotSetUp", [](Bullet& b) { b.isSetup = false; }, false},
                      IgnoredCase{"Disabled", [](Bullet& b) { b.isDisabled = true; }, false},
                      IgnoredCase{"AlreadyExploded", [](Bullet& b) { b.hasExploded = true; }, false},
                      IgnoredCase{"OwnBulletTooYoungToHitItsShooter", [](Bullet&) {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterHitboxTest, ABulletThatCameRoundThePlanetHitsItsShooter) {
    Bullet& b = bullet();
    b.collideWithShooter = true;  // set once it has flown for a second
    hitboxOf(player).collideWithBullet(b);
    EXPECT_FLOAT_EQ(lost(player), 1.0f);
    EXPECT_TRUE(b.hasExploded);
}

// A go-through bullet damages each character it passes once and flies on;
// it is reported once per sweep and once per contact, so the same hitbox
// hears of it several times.
TEST_F(CharacterHitboxTest, AGoThroughBulletHitsEachCharacterOnceAndFliesOn) {
    Body first = addTarget(Types::HUMAN);
    Body second = addTarget(Types::HUMAN);
    Bullet& b = bullet(Kind::BULLET, 3.0f);
    b.goThrough = true;

    for (int i = 0; i < 3; ++i) hitboxOf(first).collideWithBullet(b);
    for (int i = 0; i < 2; ++i) hitboxOf(second).collideWithBullet(b);

    EXPECT_FLOAT_EQ(lost(first), 3.0f);
    EXPECT_FLOAT_EQ(lost(second), 3.0f);
    EXPECT_FALSE(b.hasExploded);
    EXPECT_EQ(hitboxOf(first).bulletIgnoreList.size(), 1u);
}

// A bullet's hit detector (a collider under the bullet) entering the hitbox
// trigger is a hit; the bullet's own rolling ball is not.
TEST_F(CharacterHitboxTest, ABulletsDetectorEnteringTheHitboxIsAHit) {
    Body target = addTarget(Types::HUMAN);
    vk::GameObject& hitboxObject = hitboxOf(target).gameObject();
    auto* trigger = hitboxObject.addComponent<vk::SphereCollider>();
    trigger->setRadius(0.3f);
    trigger->setIsTrigger(true);

    Bullet& b = bullet();
    vk::GameObject& detector = scene().createObject("Detector", &b.transform());
    detector.addComponent<vk::SphereCollider>()->setRadius(0.05f);
    auto* rb = detector.addComponent<vk::Rigidbody>();
    rb->useGravity = false;
    rb->setIsKinematic(true);
    b.transform().setPosition(target.rb->position() + vk::Vec3(0.0f, 0.0f, 3.0f));
    frames(2);
    EXPECT_FLOAT_EQ(lost(target), 0.0f) << "far from the hitbox";

    rb->movePosition(hitboxObject.transform().position());
    frames(3);
    EXPECT_FLOAT_EQ(lost(target), 1.0f);
    EXPECT_TRUE(b.hasExploded);
}

// Knockback: the base force scaled by the kind of shot and the victim. The
// victim floats free of the planet, so the spin a hit gives its ball over
// one step measures the force.
struct KnockbackCase {
    const char* name;
    Types target;
    Kind kind;
    bool sniperArcade;
    float expectFactor;  // of GAMERULES::knockbackForce
};

class Knockback : public CharacterHitboxTest, public ::testing::WithParamInterface<KnockbackCase> {
protected:
    // The spin of a free, not-set-up victim one frame after the hit.
    float spinAfterHit(Types type, Kind kind) {
        BodyPlan plan;
        plan.isPlayer = false;
        plan.type = type;
        Body victim = makeBody("Victim" + std::to_string(++targets), *planet, plan);
        victim.root->transform().setPosition(vk::Vec3(0.0f, 40.0f * static_cast<float>(targets), 0.0f));
        victim.rb->maxAngularVelocity = 1.0e6f;
        frames(1);
        hitboxOf(victim).collideWithBullet(bullet(kind));
        // The push is spent in the first step; no drag slows the spin after it.
        frames(3);
        return glm::length(victim.rb->angularVelocity());
    }
};

TEST_P(Knockback, ScalesTheBaseForceByShotAndVictim) {
    const KnockbackCase& c = GetParam();
    const float reference = spinAfterHit(Types::HUMAN, Kind::BULLET);  // the base force
    ASSERT_GT(reference, 0.0f);
    if (c.sniperArcade) {
        level->isArcade = true;
        level->arcadeType = LevelManager::ArcadeTypes::SNIPER;
    }
    EXPECT_NEAR(spinAfterHit(c.target, c.kind) / reference, c.expectFactor, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Knockback,
    ::testing::Values(KnockbackCase{"RifleBulletNeverMovesAVehicle", Types::VEHICLE, Kind::BULLET, false, 0.0f},
                      KnockbackCase{"RifleBulletNeverMovesAVehicleEvenInSniperArcade", Types::VEHICLE, Kind::BULLET,
                                    true, 0.0f},
                      KnockbackCase{"ShellPushesAVehicleAtThreeQuarters", Types::VEHICLE, Kind::SHELL, false, 0.75f},
                      KnockbackCase{"ShellThrowsASoldierTwiceAsFar", Types::HUMAN, Kind::SHELL, false, 2.0f},
                      KnockbackCase{"FireballCountsAsAShell", Types::HUMAN, Kind::SHELL_FIREBALL, false, 2.0f},
                      KnockbackCase{"SniperArcadeDoublesAShell", Types::HUMAN, Kind::SHELL, true, 4.0f},
                      KnockbackCase{"SniperArcadeDoublesARifleBullet", Types::HUMAN, Kind::BULLET, true, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterHitboxTest, AnEnemysBulletDoesNotKnockBack) {
    Body enemy = addTarget(Types::HUMAN);
    Body victim = addTarget(Types::HUMAN);
    hitboxOf(victim).collideWithBullet(bullet(Kind::SHELL, 1.0f, &enemy));
    EXPECT_FALSE(victim.gravity->isKnockback);
}

TEST_F(CharacterHitboxTest, AKillingHitDoesNotKnockBack) {
    Body victim = addTarget(Types::HUMAN);
    victim.character->isAlive = false;  // what the kill leaves behind
    hitboxOf(victim).collideWithBullet(bullet(Kind::SHELL));
    EXPECT_FALSE(victim.gravity->isKnockback);
}

// Collisions between characters act only from the player's own hitbox.
struct RamCase {
    const char* name;
    Types self;
    Types other;
    bool selfIsPlayer;
    bool arcade;
    bool dodging;
    float impact;
    float speedOverMovement;  // the player's body speed over its movementSpeed
    float expectLost;         // -1: killed outright
};

class CharacterCollisions : public CharacterHitboxTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(CharacterCollisions, HurtOnlyAsTheRulesSay) {
    const RamCase& c = GetParam();
    level->isArcade = c.arcade;
    BodyPlan selfPlan;
    selfPlan.isPlayer = c.selfIsPlayer;
    selfPlan.type = c.self;
    selfPlan.up = {0.0f, 1.0f, 0.3f};
    Body self = addBody("Self", *planet, selfPlan);
    Body other = addTarget(c.other);
    self.character->movementSpeed = 2.0f;
    self.character->isDodging = c.dodging;
    self.rb->setVelocity(vk::Vec3(c.speedOverMovement * 2.0f, 0.0f, 0.0f));

    hitboxOf(self).collideWithCharacter(*other.character, c.impact);

    if (c.expectLost < 0.0f)
        EXPECT_FLOAT_EQ(other.character->hitpoints, 0.0f);
    else
        EXPECT_NEAR(lost(other), c.expectLost, 1e-4f);
    EXPECT_FLOAT_EQ(lost(self), 0.0f);
}

const float kDodge = GAMERULES::dodgeDamagePlayer * GAMERULES::getUpgradeEffect(0);

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterCollisions,
    ::testing::Values(
        RamCase{"FastRamKillsASoldier", Types::VEHICLE, Types::HUMAN, true, false, false, 6.0f, 3.5f, -1.0f},
        RamCase{"SoftImpactOnlyAlerts", Types::VEHICLE, Types::HUMAN, true, false, false, 4.0f, 3.5f, 0.0f},
        RamCase{"SlowVehicleOnlyAlerts", Types::VEHICLE, Types::HUMAN, true, false, false, 6.0f, 2.5f, 0.0f},
        RamCase{"EnemyVehicleRamsNobody", Types::VEHICLE, Types::HUMAN, false, false, false, 6.0f, 3.5f, 0.0f},
        RamCase{"ArcadeDodgeIntoAVehicle", Types::HUMAN, Types::VEHICLE, true, true, false, 1.0f, 0.0f, 0.0f},
        RamCase{"ArcadeDodgingSoldierHurtsAVehicle", Types::HUMAN, Types::VEHICLE, true, true, true, 1.0f, 0.0f,
                kDodge},
        RamCase{"ArcadeDodgingVehicleHurtsASoldier", Types::VEHICLE, Types::HUMAN, true, true, true, 1.0f, 0.0f,
                kDodge},
        RamCase{"CampaignDodgeIsNoAttack", Types::HUMAN, Types::VEHICLE, true, false, true, 1.0f, 0.0f, 0.0f},
        RamCase{"SoldiersBumpingOnlyAlert", Types::HUMAN, Types::HUMAN, true, true, true, 9.0f, 9.0f, 0.0f},
        RamCase{"SoldierAgainstATurretDoesNothing", Types::HUMAN, Types::TURRET, true, true, true, 9.0f, 9.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterHitboxTest, NoRamOnADeadCharacter) {
    player.character->characterType = Types::VEHICLE;
    player.character->movementSpeed = 1.0f;
    player.rb->setVelocity(vk::Vec3(10.0f, 0.0f, 0.0f));
    Body other = addTarget(Types::HUMAN, false, 5.0f);
    other.character->isAlive = false;
    hitboxOf(player).collideWithCharacter(*other.character, 20.0f);
    EXPECT_FLOAT_EQ(other.character->hitpoints, 5.0f);
}

}  // namespace
