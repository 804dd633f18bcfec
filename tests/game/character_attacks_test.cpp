// The character's attacks and abilities in a small world: one planet, a
// shooter on top facing +z, targets and walls placed ahead of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Weapon.h"
#include "content/prefabs/bullet_prefabs.h"
#include "game/GAMERULES.h"
#include "planet_world.h"
#include "planets/RayCaster.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"

namespace {

using namespace planet_world;
using HumanWeapons = PlayerCharacter::HumanWeapons;

int gBulletsMade = 0;
std::vector<Bullet*> gBullets;

vk::Vec3 onSurface(float z, float x = 0.0f) {
    // A point ahead of the planet's top, on the ball's height.
    vk::Vec3 dir = glm::normalize(vk::Vec3(x, kPlanetRadius + kBallRadius, z));
    return dir * (kPlanetRadius + kBallRadius);
}

class CharacterAttacks : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        gBulletsMade = 0;
        gBullets.clear();
        for (const char* path : {"prefabs/BULLETS/BULLET_SMALL", "prefabs/BULLETS/BULLET_NUKE"}) {
            vk::Resources::registerTemplate(path, [](vk::Scene& s) -> vk::GameObject* {
                vk::GameObject& g = s.createObject("Bullet");
                gBullets.push_back(g.addComponent<Bullet>());
                ++gBulletsMade;
                return &g;
            });
        }
        planet = &addPlanet(vk::Vec3(0.0f));
        level->gameStarted = true;
    }
    void TearDown() override {
        // The game's own bullet templates back in place of the counting ones.
        registerBulletPrefabs();
        GameManager::isAutoAim = false;
        PlanetWorld::TearDown();
    }

    // A fighter at `at` on the surface with a weapon of `kind`, facing +z.
    Body fighter(const std::string& name, const vk::Vec3& at, bool isPlayer, Weapon::WeaponType kind,
                 HumanWeapons weaponType = HumanWeapons::PISTOL) {
        BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.up = at;
        Body b = addBody(name, *planet, plan);
        b.root->transform().setRotation(vk::math::kIdentity);
        b.rb->setPosition(at);
        b.root->transform().setPosition(at);
        b.ball->transform().setPosition(at);
        PlayerCharacter& c = *b.character;
        c.manager = level;
        c.aimTransform = b.gravity->rotationTransform;
        vk::GameObject& w = scene().createObject(name + "Weapon", &b.root->transform());
        Weapon* weapon = w.addComponent<Weapon>();
        weapon->weaponBulletType = kind;
        weapon->weaponType = weaponType;
        weapon->alertRange = 0.0f;
        vk::GameObject& muzzle = scene().createObject(name + "Muzzle", &b.root->transform());
        muzzle.transform().setLocalPosition(vk::Vec3(0.0f, 0.5f, 0.3f));
        weapon->bulletSpawnTransforms.emplace_back(&muzzle.transform());
        c.weapon = weapon;
        c.hasWeapon = true;
        // The hitbox gets a collider of its own, round the ball.
        auto* hitboxCollider = c.hitbox->gameObject().addComponent<vk::SphereCollider>();
        hitboxCollider->setRadius(kBallRadius);
        hitboxCollider->setIsTrigger(true);
        c.characterHitbox = hitboxCollider;
        return b;
    }

    ObstacleHitbox* wall(const vk::Vec3& at, const vk::Vec3& size = vk::Vec3(3.0f, 3.0f, 0.2f)) {
        vk::GameObject& g = scene().createObject("Wall");
        g.transform().setPosition(at);
        g.setLayer(vk::layers::kObstacles);
        auto* box = g.addComponent<vk::BoxCollider>();
        box->setSize(size);
        ObstacleHitbox* h = g.addComponent<ObstacleHitbox>();
        h->colliders.emplace_back(box);
        return h;
    }

    Planet* planet = nullptr;
};

// The knife: the player's strike lands at once, and a miss gets one more try
// 0.4 s later; an enemy's strike lands only after 0.4 s. Here the test
// strikes where the frame clock would (attackMeleeDelayed); the clock itself
// is run below.
struct KnifeRow {
    const char* name;
    bool playerStrikes;
    bool targetInReachAtFirst;
    float hitpointsAtOnce;  // of the target, right after the attack
    bool strikeWaiting;     // a strike is left for 0.4 s later
    float hitpointsAfter;   // after that strike, if any
};

class KnifeStrikes : public CharacterAttacks, public ::testing::WithParamInterface<KnifeRow> {};

TEST_P(KnifeStrikes, LandWhenTheRulesSay) {
    const KnifeRow& row = GetParam();
    Body attacker = fighter("Attacker", onSurface(0.0f), row.playerStrikes, Weapon::WeaponType::MELEE,
                            HumanWeapons::MELEE_1);
    Body target = fighter("Target", onSurface(0.5f), !row.playerStrikes, Weapon::WeaponType::MELEE,
                          HumanWeapons::MELEE_1);
    target.character->hasWeapon = false;  // it stands and takes it
    // Out of reach at first: the target only comes into the fight while the
    // swing goes on (a fallen character is never struck).
    target.character->isAlive = row.targetInReachAtFirst;

    attacker.character->attack(true, nullptr, true, false);
    EXPECT_FLOAT_EQ(target.character->hitpoints, row.hitpointsAtOnce);

    EXPECT_EQ(attacker.character->isMeleeDelayed, row.strikeWaiting);

    target.character->isAlive = true;
    if (attacker.character->isMeleeDelayed) {
        attacker.character->isMeleeDelayed = false;
        attacker.character->attackMeleeDelayed(!row.playerStrikes);
    }
    EXPECT_FLOAT_EQ(target.character->hitpoints, row.hitpointsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KnifeStrikes,
    ::testing::Values(KnifeRow{"PlayerHitsAtOnceAndOnlyOnce", true, true, 99.0f, false, 99.0f},
                      KnifeRow{"PlayerMissesThenHitsLater", true, false, 100.0f, true, 99.0f},
                      KnifeRow{"EnemyHitsOnlyLater", false, true, 100.0f, true, 99.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The same strikes through the frame clock: nothing more lands before 0.4 s,
// the waiting strike lands just after it, and never twice.
class KnifeStrikesOnTheClock : public CharacterAttacks, public ::testing::WithParamInterface<KnifeRow> {};

TEST_P(KnifeStrikesOnTheClock, FollowUpLandsOnlyOnceTheSwingIsOver) {
    const KnifeRow& row = GetParam();
    Body attacker = fighter("Attacker", onSurface(0.0f), row.playerStrikes, Weapon::WeaponType::MELEE,
                            HumanWeapons::MELEE_1);
    Body target = fighter("Target", onSurface(0.5f), !row.playerStrikes, Weapon::WeaponType::MELEE,
                          HumanWeapons::MELEE_1);
    target.character->hasWeapon = false;
    target.character->isAlive = row.targetInReachAtFirst;
    frames(1);

    attacker.character->attack(true, nullptr, true, false);
    EXPECT_FLOAT_EQ(target.character->hitpoints, row.hitpointsAtOnce);
    target.character->isAlive = true;

    // 0.35 s: the swing is still on.
    frames(21);
    EXPECT_FLOAT_EQ(target.character->hitpoints, row.hitpointsAtOnce) << "struck before 0.4 s";
    EXPECT_EQ(attacker.character->isMeleeDelayed, row.strikeWaiting);
    // 0.45 s, then well past it.
    frames(6);
    EXPECT_FLOAT_EQ(target.character->hitpoints, row.hitpointsAfter);
    EXPECT_FALSE(attacker.character->isMeleeDelayed);
    frames(30);
    EXPECT_FLOAT_EQ(target.character->hitpoints, row.hitpointsAfter) << "one swing, one follow-up at most";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KnifeStrikesOnTheClock,
    ::testing::Values(KnifeRow{"PlayerHitsAtOnceAndOnlyOnce", true, true, 99.0f, false, 99.0f},
                      KnifeRow{"PlayerMissesThenHitsLater", true, false, 100.0f, true, 99.0f},
                      KnifeRow{"EnemyHitsOnlyLater", false, true, 100.0f, true, 99.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A shot fired with the muzzle against a wall goes off right there.
TEST_F(CharacterAttacks, ShotAgainstAWallExplodesAtTheMuzzle) {
    Body shooter = fighter("Shooter", onSurface(0.0f), true, Weapon::WeaponType::RANGED);
    wall(onSurface(0.32f) + vk::Vec3(0.0f, 0.5f, 0.0f));
    shooter.character->attack(true, nullptr, true, false);
    ASSERT_EQ(gBullets.size(), 1u);
    const vk::Vec3 muzzle = shooter.character->weapon->bulletSpawnTransforms[0]->position();
    EXPECT_TRUE(gBullets[0]->hasExploded);
    EXPECT_NEAR(glm::distance(gBullets[0]->transform().position(), muzzle), 0.0f, 1e-4f);
}

TEST_F(CharacterAttacks, ShotInTheOpenFlies) {
    Body shooter = fighter("Shooter", onSurface(0.0f), true, Weapon::WeaponType::RANGED);
    shooter.character->attack(true, nullptr, true, false);
    ASSERT_EQ(gBullets.size(), 1u);
    EXPECT_FALSE(gBullets[0]->hasExploded);
    EXPECT_TRUE(gBullets[0]->isSetup);
    EXPECT_EQ(gBullets[0]->shooterObject.get(), shooter.root);
    EXPECT_TRUE(gBullets[0]->alertEnemies);
}

// Cool-downs, bursts and ammunition: how many of `tries` shots leave the
// muzzle, and what is left in the counter.
struct AmmoRow {
    const char* name;
    bool isPlayer;
    bool arcade;
    int32_t numBullets;
    int32_t burst;        // bullets per burst, -1 none
    bool clearCooldown;   // the cool-down is over before each try
    bool forceAttack;
    int tries;
    int bulletsFired;
    int32_t bulletsLeft;
    bool alertEnemies;
};

class Ammunition : public CharacterAttacks, public ::testing::WithParamInterface<AmmoRow> {};

TEST_P(Ammunition, CountsShots) {
    const AmmoRow& row = GetParam();
    if (row.arcade) level->isArcade = true;
    Body shooter = fighter("Shooter", onSurface(0.0f), row.isPlayer, Weapon::WeaponType::RANGED);
    PlayerCharacter& c = *shooter.character;
    c.numBullets = row.numBullets;
    c.weapon->burstBulletTarget = row.burst;
    c.weapon->burstTimerTarget = 1.0f;
    for (int i = 0; i < row.tries; ++i) {
        if (row.clearCooldown) c.resetAttackCD();
        c.attack(true, nullptr, true, row.forceAttack);
    }
    EXPECT_EQ(gBulletsMade, row.bulletsFired);
    EXPECT_EQ(c.numBullets, row.bulletsLeft);
    for (Bullet* b : gBullets) EXPECT_EQ(b->alertEnemies, row.alertEnemies);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Ammunition,
    ::testing::Values(
        AmmoRow{"CooldownHoldsTheSecondShot", true, false, -1, -1, false, false, 3, 1, -1, true},
        AmmoRow{"ForceIgnoresTheCooldown", true, false, -1, -1, false, true, 3, 3, -1, true},
        AmmoRow{"UnlimitedNeverRunsOut", false, false, -1, -1, true, false, 30, 30, -1, false},
        AmmoRow{"CampaignCounterRunsDry", false, false, 3, -1, true, false, 5, 3, 0, false},
        AmmoRow{"ArcadeUsesNoAmmunition", true, true, 2, -1, true, false, 4, 4, 2, true},
        AmmoRow{"BurstPausesAfterTwo", false, false, -1, 2, true, false, 4, 2, -1, false},
        AmmoRow{"ForceIgnoresTheBurstPause", false, false, -1, 2, true, true, 4, 4, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The rifle arcade's nuke: a custom bullet with the ability's damage, fired
// whatever the attack cool-down, that starts the ability's own cool-down.
TEST_F(CharacterAttacks, NukeFiresInTheRifleArcade) {
    level->isArcade = true;
    level->arcadeType = LevelManager::ArcadeTypes::RIFLE;
    Body shooter = fighter("Shooter", onSurface(0.0f), true, Weapon::WeaponType::RANGED);
    PlayerCharacter& c = *shooter.character;
    c.attackCD = true;
    c.secondaryAttack();
    ASSERT_EQ(gBullets.size(), 1u);
    EXPECT_FLOAT_EQ(gBullets[0]->damage, 10.0f * GAMERULES::getUpgradeEffect(0));
    EXPECT_TRUE(gBullets[0]->isSetup);
    EXPECT_EQ(gBullets[0]->shooterObject.get(), shooter.root);
    EXPECT_TRUE(c.secondaryCD);
    EXPECT_TRUE(GameManager::playerData->TutorialsData.nukeTutorialCompleted);
    // A second press while the ability cools down fires nothing.
    c.secondaryAttack();
    EXPECT_EQ(gBullets.size(), 1u);
}

// The rifle arcade's nuke going off among enemies: the real template's
// blast kills whoever it reaches and leaves the rest untouched.
TEST_F(CharacterAttacks, NukeBlastKillsTheEnemiesItReachesAndNoOneBeyond) {
    registerBulletPrefabs();
    level->isArcade = true;
    level->arcadeType = LevelManager::ArcadeTypes::RIFLE;
    Body player = fighter("Player", onSurface(-5.0f), true, Weapon::WeaponType::RANGED);
    level->playerCharacterClass = player.character;
    struct Row {
        const char* name;
        float distance;  // from the blast to the enemy's centre
        bool killed;
    };
    const Row rows[] = {
        {"close", 1.0f, true},
        {"hitbox at the edge", 3.4f, true},
        {"beyond the blast", 4.0f, false},
    };
    std::vector<Body> enemies;
    for (const Row& r : rows) {
        // On the ball's height, `distance` in a straight line from the top.
        const float h = kPlanetRadius + kBallRadius;
        const float angle = 2.0f * std::asin(r.distance / (2.0f * h));
        Body e = fighter(r.name, vk::Vec3(std::sin(angle), std::cos(angle), 0.0f) * h, false,
                         Weapon::WeaponType::RANGED);
        e.character->hitpoints = e.character->hitpointsMax = 5.0f;
        enemies.push_back(e);
    }
    frames(1);

    const vk::Vec3 blast = onSurface(0.0f);
    vk::GameObject* go = vk::Resources::instantiate("prefabs/BULLETS/BULLET_NUKE", blast, vk::math::kIdentity).get();
    ASSERT_NE(go, nullptr);
    Bullet* nuke = go->getComponent<Bullet>();
    ASSERT_NE(nuke, nullptr);
    ASSERT_GT(nuke->aoeEffect, 3.4f);
    ASSERT_LT(nuke->aoeEffect, 4.0f - kBallRadius);
    nuke->damage = GAMERULES::nukeDamagePlayer;
    nuke->shooterObject = player.root;
    nuke->setup();
    nuke->explode(true, blast, false, true, true, false, nullptr);

    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const PlayerCharacter& e = *enemies[i].character;
        EXPECT_EQ(e.isAlive, !rows[i].killed) << "at " << glm::distance(enemies[i].rb->position(), blast);
        if (!rows[i].killed) {
            EXPECT_FLOAT_EQ(e.hitpoints, 5.0f);
        }
    }
    EXPECT_TRUE(player.character->isAlive) << "the nuke spares its shooter";
    EXPECT_FLOAT_EQ(player.character->hitpoints, 100.0f);
}

TEST_F(CharacterAttacks, SecondaryDoesNothingWhileTheHintIsPending) {
    level->isArcade = true;
    level->arcadeType = LevelManager::ArcadeTypes::RIFLE;
    Body shooter = fighter("Shooter", onSurface(0.0f), true, Weapon::WeaponType::RANGED);
    shooter.character->boostTutorialPending = true;
    shooter.character->secondaryAttack();
    EXPECT_EQ(gBulletsMade, 0);
    EXPECT_FALSE(shooter.character->secondaryCD);
}

// Frost freezes what it can see within its range, and nothing else.
TEST_F(CharacterAttacks, FrostFreezesOnlyWhatItSees) {
    Body user = fighter("User", onSurface(0.0f), true, Weapon::WeaponType::RANGED);
    Body seen = fighter("Seen", onSurface(0.0f, 2.0f), false, Weapon::WeaponType::RANGED);
    Body hidden = fighter("Hidden", onSurface(2.0f), false, Weapon::WeaponType::RANGED);
    Body far = fighter("Far", onSurface(0.0f, -5.0f), false, Weapon::WeaponType::RANGED);
    Body dead = fighter("Dead", onSurface(-2.0f), false, Weapon::WeaponType::RANGED);
    dead.character->isAlive = false;
    wall(onSurface(1.0f));
    user.character->extraAttack();
    EXPECT_TRUE(seen.character->isFrozen);
    EXPECT_FALSE(hidden.character->isFrozen);
    EXPECT_FALSE(far.character->isFrozen);
    EXPECT_FALSE(dead.character->isFrozen);
    EXPECT_FALSE(user.character->isFrozen);
    EXPECT_TRUE(user.character->extraCD);
}

// Auto-aim: a camera above the player, looking down with +z up the screen,
// and a ray caster that probes ahead along the aim.
class AutoAim : public CharacterAttacks {
protected:
    void SetUp() override {
        CharacterAttacks::SetUp();
        GameManager::isAutoAim = true;
        player = fighter("Player", onSurface(0.0f), true, Weapon::WeaponType::RANGED);
        player.character->weapon->weaponVisionRange = 4.0f;
        vk::GameObject& cam = scene().createObject("Camera");
        cam.transform().setPosition(vk::Vec3(0.0f, 20.0f, 0.0f));
        cam.transform().setRotation(vk::math::lookRotation(vk::Vec3(0.0f, -1.0f, 0.0f), vk::Vec3(0.0f, 0.0f, 1.0f)));
        level->camera = cam.addComponent<vk::Camera>();
        player.character->tempCamera = level->camera;
        vk::GameObject& casterObject = scene().createObject("Caster", player.gravity->graphicsTransform.get());
        casterObject.transform().setLocalPosition(vk::Vec3(0.0f));
        RayCaster* caster = casterObject.addComponent<RayCaster>();
        for (int i = 0; i <= 10; ++i) {
            vk::GameObject& p = scene().createObject("Probe", &casterObject.transform());
            p.transform().setLocalPosition(vk::Vec3(0.0f, 0.2f, 0.4f * static_cast<float>(i)));
            caster->points.emplace_back(&p.transform());
        }
        player.gravity->rayCasterFree = caster;
    }
    void search() { player.character->detectAutoAim(); }
    // The after-frame step's tracking, over `n` frames.
    void track(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            player.character->trackAutoAim();
        }
    }
    Body player;
};

struct AimRow {
    const char* name;
    bool wallBeforeNear;
    bool nearAlive;
    int expected;  // 0: the near one, 1: the far one, -1: none
};

class AutoAimChoice : public AutoAim, public ::testing::WithParamInterface<AimRow> {};

TEST_P(AutoAimChoice, PicksTheNearestVisibleLivingEnemy) {
    const AimRow& row = GetParam();
    Body near = fighter("Near", onSurface(1.5f), false, Weapon::WeaponType::RANGED);
    Body far = fighter("Far", onSurface(0.0f, 2.5f), false, Weapon::WeaponType::RANGED);
    Body outOfRange = fighter("OutOfRange", onSurface(-0.5f, -5.0f), false, Weapon::WeaponType::RANGED);
    near.character->isAlive = row.nearAlive;
    if (row.wallBeforeNear) wall(onSurface(0.8f));
    search();
    PlayerCharacter* want = row.expected == 0 ? near.character : row.expected == 1 ? far.character : nullptr;
    EXPECT_EQ(player.character->autoAimCharacter.get(), want);
    EXPECT_EQ(player.character->isAutoAiming, want != nullptr);
    (void)outOfRange;
}

INSTANTIATE_TEST_SUITE_P(Rows, AutoAimChoice,
                         ::testing::Values(AimRow{"Nearest", false, true, 0},
                                           AimRow{"NearestBehindAWall", true, true, 1},
                                           AimRow{"NearestDead", false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoAim, DropsTheTargetWhenItDiesAndFindsTheNext) {
    Body near = fighter("Near", onSurface(1.5f), false, Weapon::WeaponType::RANGED);
    Body far = fighter("Far", onSurface(0.0f, 2.5f), false, Weapon::WeaponType::RANGED);
    search();
    ASSERT_EQ(player.character->autoAimCharacter.get(), near.character);
    near.character->isAlive = false;
    track(1);
    EXPECT_FALSE(player.character->isAutoAiming && player.character->autoAimCharacter.get() == near.character);
    track(10);
    EXPECT_TRUE(player.character->isAutoAiming);
    EXPECT_EQ(player.character->autoAimCharacter.get(), far.character);
}

TEST_F(AutoAim, DropsTheTargetWhenItGoesOutOfSight) {
    Body near = fighter("Near", onSurface(1.5f), false, Weapon::WeaponType::RANGED);
    search();
    ASSERT_EQ(player.character->autoAimCharacter.get(), near.character);
    wall(onSurface(0.8f));
    track(1);
    EXPECT_FALSE(player.character->isAutoAiming);
}

TEST_F(AutoAim, KeepsItsLockWhenANearerEnemyAppears) {
    Body far = fighter("Far", onSurface(0.0f, 2.5f), false, Weapon::WeaponType::RANGED);
    search();
    ASSERT_EQ(player.character->autoAimCharacter.get(), far.character);
    fighter("Near", onSurface(1.0f), false, Weapon::WeaponType::RANGED);
    track(10);
    EXPECT_EQ(player.character->autoAimCharacter.get(), far.character);
}

TEST_F(AutoAim, SearchesNothingWhenTheSettingIsOff) {
    GameManager::isAutoAim = false;
    fighter("Near", onSurface(1.5f), false, Weapon::WeaponType::RANGED);
    search();
    EXPECT_FALSE(player.character->isAutoAiming);
}

}  // namespace
