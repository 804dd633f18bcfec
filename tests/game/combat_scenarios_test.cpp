// The combat played headless on the skirmish level under campaign rules, as a
// player meets it: the enemies walk their beats, the first one notices the
// soldier walking straight ahead, reacts, finds its way round cover with the
// navigation service and stabs him; the soldier's death ends the level and a
// retry puts it back. Everything is read off the level's own objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/Grenade.h"
#include "combat/HazardObject.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Weapon.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/skirmish.h"
#include "game/GameManager.h"
#include "game_fixture.h"
#include "level/AlarmTrigger.h"
#include "level/FollowTargetObject.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "planets/AstarAI.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "planets/Waypoint.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/settings.h"
#include "support/headless_game.h"

namespace {

using Game = testing_support::HeadlessGame;
using vk::Vec3;
using W = PlayerCharacter::HumanWeapons;

vk::Vec3 ballOf(const PlayerCharacter& c) {
    if (GravityObject* body = c.gravityObject.get())
        if (vk::Transform* t = body->physicsTransform.get()) return t->position();
    return c.transform().position();
}

class SkirmishCombat : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        GameManager::gameMode = GameManager::GameModes::CAMPAIGN;
        saveRecordWithTutorialsDone();
        game = std::make_unique<Game>(Game::Options{.seed = 7});
        game->load(kSkirmishScene);
        game->stepSeconds(0.5);
        ASSERT_TRUE(LevelManager::instance.get()) << "the skirmish made no level controller";
        ASSERT_TRUE(player()) << "no player";
        ASSERT_EQ(enemies().size(), 4u);
    }
    void TearDown() override {
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    LevelManager& level() { return *LevelManager::instance.get(); }
    PlayerCharacter* player() { return level().playerCharacterClass.get(); }
    // The placed enemies in the order the layout lists them: knife, pistol,
    // rifle, rocket launcher.
    std::vector<PlayerCharacter*> enemies() {
        std::vector<PlayerCharacter*> out;
        for (PlayerCharacter* c : game->scene().findObjectsOfType<PlayerCharacter>())
            if (!c->isPlayer) out.push_back(c);
        std::sort(out.begin(), out.end(),
                  [](auto* a, auto* b) { return a->gameObject().name < b->gameObject().name; });
        return out;
    }
    PlayerCharacter* enemyWith(W weapon) {
        for (PlayerCharacter* c : enemies())
            if (c->humanWeapon == weapon) return c;
        return nullptr;
    }
    Vec3 centre() { return level().magnetsOnLevel[0]->transform().position(); }
    // A point on the surface at a ball's height, in the layout's coordinates.
    Vec3 surfacePoint(float polar, float azimuth) {
        return centre() + surfaceDirection(polar, azimuth) * kSurfaceBelowOrigin;
    }
    // Lifts or lowers a point to a ball's height over the planet.
    Vec3 onSurface(const Vec3& p) { return centre() + glm::normalize(p - centre()) * kSurfaceBelowOrigin; }

    // Puts a character's ball somewhere else on the planet, at rest.
    void moveBody(PlayerCharacter& c, const Vec3& to) {
        GravityObject* body = c.gravityObject.get();
        ASSERT_TRUE(body);
        vk::Rigidbody* rb = body->rb.get();
        ASSERT_TRUE(rb);
        rb->setPosition(to);
        rb->setVelocity(Vec3(0.0f));
        rb->setAngularVelocity(Vec3(0.0f));
        body->transform().setPosition(to);
        if (vk::Transform* t = body->physicsTransform.get()) t->setPosition(to);
    }

    // The level is ready until the player first moves: a step forward starts it.
    void startGame() {
        game->input().pressKey(vk::KeyCode::W);
        const int frames = stepUntil(0.5, [&] { return level().gameStarted; });
        game->input().releaseKey(vk::KeyCode::W);
        game->stepFrames(1);
        ASSERT_GT(frames, 0) << "half a second of W did not start the level";
    }

    // Steps one frame at a time until `done` holds; the frames it took, -1
    // when it never did within `seconds`.
    template <class F>
    int stepUntil(double seconds, F done) {
        const int frames = static_cast<int>(std::lround(seconds / game->frameSeconds()));
        for (int f = 1; f <= frames; ++f) {
            game->stepFrames(1);
            if (done()) return f;
        }
        return -1;
    }

    std::unique_ptr<Game> game;
};

// How far a patrolling enemy gets along its beat in a few seconds while the
// player stands still at the start.
struct PatrolCase {
    W weapon;
    float minMoved;  // units of headway from the start, at least
};

class SkirmishPatrol : public SkirmishCombat, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(SkirmishPatrol, WalksItsRouteWhileThePlayerStandsStill) {
    PlayerCharacter* e = enemyWith(GetParam().weapon);
    ASSERT_TRUE(e);
    ASSERT_GE(e->waypoints.size(), 2u);
    startGame();
    const Vec3 start = ballOf(*e);
    const Vec3 playerStart = ballOf(*player());
    float farthest = 0.0f;
    float worstOffRoute = 0.0f;
    // The beat is the chain of its waypoints; any point of a walk along it
    // stays near one of the legs.
    std::vector<Vec3> route;
    for (const auto& w : e->waypoints) route.push_back(w->transform().position());
    auto offRoute = [&](const Vec3& p) {
        float best = 1e9f;
        for (size_t i = 0; i < route.size(); ++i) {
            const Vec3 a = route[i], b = route[(i + 1) % route.size()];
            const Vec3 ab = b - a;
            float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            best = std::min(best, glm::length(p - (a + t * ab)));
        }
        return best;
    };
    for (int s = 0; s < 10; ++s) {
        game->stepSeconds(1.0);
        const Vec3 p = ballOf(*e);
        farthest = std::max(farthest, glm::length(p - start));
        worstOffRoute = std::max(worstOffRoute, offRoute(p));
        EXPECT_FALSE(e->isFollowingPlayer) << "second " << s << ": alerted by a player far away";
    }
    EXPECT_GT(farthest, GetParam().minMoved) << "it never left its start";
    // Turning at the ends of a beat swings a little wide; a walk elsewhere
    // would be well over a unit off.
    EXPECT_LT(worstOffRoute, 0.9f) << "it strayed from its beat";
    EXPECT_LT(glm::length(ballOf(*player()) - playerStart), 0.05f) << "the player moved by himself";
    EXPECT_TRUE(e->isAlive);
}

INSTANTIATE_TEST_SUITE_P(Skirmish, SkirmishPatrol,
                         ::testing::Values(PatrolCase{W::MELEE_1, 0.5f}, PatrolCase{W::PISTOL, 1.0f},
                                           PatrolCase{W::ASSAULT_RIFLE, 1.0f}, PatrolCase{W::RPG, 1.0f}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.weapon)); });

// The nearest obstacle to a point, and how far its base is.
ObstacleHitbox* obstacleNear(vk::Scene& scene, const Vec3& p) {
    ObstacleHitbox* best = nullptr;
    float bestDistance = 1e9f;
    for (ObstacleHitbox* h : scene.findObjectsOfType<ObstacleHitbox>()) {
        const float d = glm::length(h->transform().position() - p);
        if (d < bestDistance) bestDistance = d, best = h;
    }
    return best;
}

float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

TEST_F(SkirmishCombat, WalkingStraightAheadTheKnifeNoticesReactsPathsRoundThePineAndStabs) {
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    PlayerCharacter* me = player();
    ASSERT_TRUE(knife);
    ObstacleHitbox* pine = obstacleNear(game->scene(), surfacePoint(29.0f, 0.0f));
    ASSERT_TRUE(pine);
    ASSERT_FALSE(pine->blockVision) << "the knife must see the player through the pine";
    const Vec3 trunk = onSurface(pine->transform().position());
    const float hpStart = me->hitpoints;
    ASSERT_GT(hpStart, 0.0f);
    game->input().pressKey(vk::KeyCode::W);
    float noticedAt = -1.0f;
    const int noticed = stepUntil(40.0, [&] {
        if (knife->isFollowingPlayer && noticedAt < 0.0f) noticedAt = glm::length(ballOf(*me) - ballOf(*knife));
        return knife->isFollowingPlayer;
    });
    ASSERT_GT(noticed, 0) << "forty seconds of walking and the knife never noticed the player";
    game->input().releaseKey(vk::KeyCode::W);
    std::printf("[ skirmish ] noticed after %.2f s at %.2f\n", noticed * game->frameSeconds(), noticedAt);
    // Seen, not bumped into: within sight, and not at arm's length.
    EXPECT_LE(noticedAt, 3.125f * knife->lookDistance + 0.05f);
    EXPECT_GT(noticedAt, 1.5f) << "noticed only when the player was upon it";
    for (PlayerCharacter* other : enemies()) {
        if (other != knife) {
            EXPECT_FALSE(other->isFollowingPlayer) << other->gameObject().name << " heard nothing";
        }
    }
    // The pine stands in the straight way between them.
    EXPECT_LT(distanceToSegment(trunk, ballOf(*knife), ballOf(*me)), 0.5f) << "no cover between them to go round";

    // The reaction delay, then the chase with a path from the navigation service.
    EXPECT_TRUE(knife->isFollowDelayed);
    EXPECT_FALSE(knife->attackTarget) << "the chase began without a reaction";
    const int reacted = stepUntil(1.0, [&] { return knife->attackTarget; });
    ASSERT_GT(reacted, 0) << "the knife never got over its surprise";
    EXPECT_NEAR(reacted * game->frameSeconds(), 0.3, 2.5 * game->frameSeconds());
    AstarAI* ai = knife->ai.get();
    ASSERT_TRUE(ai);
    EXPECT_EQ(knife->followTarget.get(), me->gravityObject->physicsTransform.get());

    float nearestTrunk = 1e9f;
    size_t longestPath = 0;
    const int hurt = stepUntil(10.0, [&] {
        nearestTrunk = std::min(nearestTrunk, glm::length(ballOf(*knife) - trunk));
        if (ai->path && !ai->path->error) longestPath = std::max(longestPath, ai->path->vectorPath.size());
        return me->hitpoints < hpStart;
    });
    ASSERT_GT(hurt, 0) << "the knife never hurt the player; at " << glm::length(ballOf(*me) - ballOf(*knife));
    std::printf("[ skirmish ] stabbed %.2f s into the chase, the knife passed %.2f from the pine\n",
                hurt * game->frameSeconds(), nearestTrunk);
    EXPECT_GE(longestPath, 2u) << "the chase had no path from the navigation service";
    EXPECT_GT(nearestTrunk, 0.45f) << "it went through the tree";
    EXPECT_TRUE(me->isAlive);
}

vk::GameObject* alarmNamed(vk::Scene& scene, const char* name) {
    for (AlarmTrigger* a : scene.findObjectsOfType<AlarmTrigger>())
        if (a->gameObject().name == name) return &a->gameObject();
    return nullptr;
}

TEST_F(SkirmishCombat, WalkingIntoTheAlarmZoneCallsTheEnemiesWithinItsRangeAndNoFarther) {
    vk::GameObject* zone = alarmNamed(game->scene(), "Alarm zone");
    ASSERT_TRUE(zone);
    AlarmTrigger* alarm = zone->getComponent<AlarmTrigger>();
    ASSERT_FALSE(alarm->customTrigger);
    const Vec3 at = zone->transform().position();
    moveBody(*player(), onSurface(at));
    game->stepFrames(2);
    EXPECT_TRUE(alarm->alarmTriggered) << "the player stood in the zone and nothing went off";
    int called = 0, left = 0;
    for (PlayerCharacter* e : enemies()) {
        const float d = glm::length(ballOf(*e) - at);
        SCOPED_TRACE(e->gameObject().name + " at " + std::to_string(d));
        ASSERT_GT(std::fabs(d - alarm->alarmRange), 0.3f) << "too near the edge of the alarm to tell";
        if (d <= alarm->alarmRange) {
            EXPECT_TRUE(e->isFollowingPlayer);
            ++called;
        } else {
            EXPECT_FALSE(e->isFollowingPlayer);
            ++left;
        }
    }
    EXPECT_GT(called, 0);
    EXPECT_GT(left, 0) << "the zone's range takes in every enemy: nothing shows it stops";
}

TEST_F(SkirmishCombat, AnAlertedEnemyRunsToPressTheButtonFirstAndTheAlarmCallsTheRest) {
    vk::GameObject* button = alarmNamed(game->scene(), "Alarm button");
    ASSERT_TRUE(button);
    auto* marker = button->getComponent<FollowTargetObject>();
    auto* alarm = button->getComponent<AlarmTrigger>();
    ASSERT_TRUE(marker && alarm);
    ASSERT_TRUE(alarm->customTrigger);
    PlayerCharacter* pistol = enemyWith(W::PISTOL);
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    ASSERT_TRUE(pistol && knife);
    ASSERT_FALSE(pistol->ignoreTargetFollow) << "the pistol is the one that seeks the alarm";
    startGame();
    // As sight alerts him.
    pistol->followPlayer(true, false, true);
    EXPECT_TRUE(pistol->isFollowingTarget);
    EXPECT_FALSE(pistol->isFollowingPlayer) << "the player is chased only after the button";
    EXPECT_EQ(pistol->currentTargetObject.get(), marker);
    EXPECT_TRUE(marker->isTargeted);
    EXPECT_EQ(pistol->followTarget.get(), &button->transform());

    // A second seeker finds the button taken and goes for the player.
    knife->ignoreTargetFollow = false;
    knife->followPlayer(true, false, true);
    EXPECT_FALSE(knife->isFollowingTarget);
    EXPECT_TRUE(knife->isFollowingPlayer);

    const int pressed = stepUntil(15.0, [&] { return !pistol->isFollowingTarget; });
    ASSERT_GT(pressed, 0) << "the pistol never reached the button, "
                          << glm::length(ballOf(*pistol) - button->transform().position()) << " away";
    EXPECT_TRUE(marker->isActivated);
    EXPECT_FALSE(marker->isTargeted);
    EXPECT_TRUE(alarm->alarmTriggered);
    EXPECT_TRUE(alarm->triggerCD) << "the button is not lit";
    EXPECT_TRUE(pistol->isFollowingPlayer);
    for (PlayerCharacter* e : enemies()) {
        const float d = glm::length(ballOf(*e) - button->transform().position());
        if (d <= alarm->alarmRange) {
            EXPECT_TRUE(e->isFollowingPlayer) << e->gameObject().name << " at " << d;
        }
    }
    // Lit, it is passed over; once dark again it may be sought again.
    game->stepSeconds(AlarmTrigger::kLitSeconds + 0.2);
    EXPECT_FALSE(alarm->triggerCD);
}

// One way of pulling the trigger through the soldier's own input.
struct TriggerInput {
    const char* name;
    // Holds the trigger aimed at `target` (a world point).
    std::function<void(vk::ScriptedInput&, const Vec3& target)> hold;
    std::function<void(vk::ScriptedInput&)> release;
};

const TriggerInput kTriggers[] = {
    {"mouse button",
     [](vk::ScriptedInput& in, const Vec3& target) {
         vk::Camera* cam = vk::Camera::main();
         const Vec3 p = cam ? cam->worldToScreenPoint(target) : Vec3(640.0f, 400.0f, 0.0f);
         in.moveMouse({p.x, p.y});
         in.pressKey(vk::KeyCode::Mouse0);
     },
     [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Mouse0); }},
    {"Z key", [](vk::ScriptedInput& in, const Vec3&) { in.pressKey(vk::KeyCode::Z); },
     [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Z); }},
    {"pad button",
     [](vk::ScriptedInput& in, const Vec3&) {
         in.connectPad(0, "Test Pad");
         in.pressKey(vk::KeyCode::Joystick1Button0);
     },
     [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Joystick1Button0); }},
};

class SkirmishTrigger : public SkirmishCombat, public ::testing::WithParamInterface<TriggerInput> {};

TEST_P(SkirmishTrigger, ShootingTheEnemyStraightAheadKillsItWithBullets) {
    PlayerCharacter* me = player();
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    ASSERT_TRUE(knife);
    // The knife a few strides straight ahead; the soldier is tough enough to
    // outlast it whatever it does meanwhile.
    startGame();
    moveBody(*knife, surfacePoint(16.0f, 0.0f));
    me->hitpoints = me->hitpointsMax = 1000.0f;
    const float hpStart = knife->hitpoints;
    game->stepFrames(1);
    GetParam().hold(game->input(), ballOf(*knife));
    bool bulletSeen = false;
    const int killed = stepUntil(8.0, [&] {
        bulletSeen = bulletSeen || !game->scene().findObjectsOfType<Bullet>().empty();
        return !knife->isAlive;
    });
    GetParam().release(game->input());
    EXPECT_TRUE(bulletSeen) << "no bullet was fired";
    ASSERT_GT(killed, 0) << "eight seconds of fire and the knife stands with " << knife->hitpoints << " of "
                         << hpStart;
    EXPECT_TRUE(knife->hasDied);
    EXPECT_TRUE(me->isAlive);
    std::printf("[ skirmish ] %s: the knife fell after %.2f s\n", GetParam().name, killed * game->frameSeconds());
}

INSTANTIATE_TEST_SUITE_P(Skirmish, SkirmishTrigger, ::testing::ValuesIn(kTriggers), [](const auto& info) {
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

TEST_F(SkirmishCombat, AThrownGrenadeSettlesWarnsTheEnemiesNearItAndExplodes) {
    PlayerCharacter* me = player();
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    ASSERT_TRUE(knife);
    ASSERT_EQ(me->secondaryAttackType, PlayerCharacter::SecondaryAttacks::GRENADE);
    startGame();
    game->input().pressKey(vk::KeyCode::X);
    Grenade* grenade = nullptr;
    const int thrown = stepUntil(1.0, [&] {
        auto found = game->scene().findObjectsOfType<Grenade>();
        if (!found.empty()) grenade = found.front();
        return grenade && grenade->isActive;
    });
    game->input().releaseKey(vk::KeyCode::X);
    ASSERT_GT(thrown, 0) << "X threw no grenade";
    EXPECT_TRUE(grenade->thrownByPlayer);
    ASSERT_GT(stepUntil(2.0, [&] { return grenade->isFrozen; }), 0) << "the grenade never settled";
    const Vec3 at = grenade->position();
    EXPECT_LT(glm::length(at - ballOf(*me)), 4.0f);
    EXPECT_GT(glm::length(at - ballOf(*me)), 0.3f) << "it fell at the thrower's feet";
    bool listed = false;
    for (const auto& h : level().enemyHazards) listed = listed || h == grenade->hazardObject;
    EXPECT_TRUE(listed) << "the settled grenade is no hazard to the enemies";

    // An enemy walking up to it backs away.
    const Vec3 ahead = onSurface(at + glm::normalize(at - ballOf(*me)) * 1.2f);
    moveBody(*knife, ahead);
    knife->followPlayer(false, true, false);
    const int warned = stepUntil(1.5, [&] { return knife->isAvoidingHazard; });
    EXPECT_GT(warned, 0) << "the knife ran on past the grenade";
    if (warned > 0) {
        EXPECT_EQ(knife->targetHazard.get(), grenade->hazardObject.get());
    }
    const float hpBefore = knife->hitpoints;
    vk::Ref<Grenade> ref = grenade;
    const int exploded = stepUntil(grenade->timerDuration + 0.5, [&] { return !ref || ref->hasExploded; });
    ASSERT_GT(exploded, 0) << "the fuse ran out and nothing went off";
    game->stepSeconds(0.5);
    std::printf("[ skirmish ] grenade: knife %.1f -> %.1f hit points, %.2f from the blast\n", hpBefore,
                knife->hitpoints, glm::length(ballOf(*knife) - at));
    listed = false;
    for (const auto& h : level().enemyHazards) listed = listed || (h && h->isActive && ref && h == ref->hazardObject);
    EXPECT_FALSE(listed) << "the blast left its hazard behind";
}

TEST_F(SkirmishCombat, AutoAimLocksOnTheNearestLivingEnemyAndDropsItWhenItDies) {
    GameManager::isAutoAim = true;
    PlayerCharacter* me = player();
    PlayerCharacter* near = enemyWith(W::MELEE_1);
    PlayerCharacter* far = enemyWith(W::PISTOL);
    ASSERT_TRUE(near && far);
    me->hitpoints = me->hitpointsMax = 1000.0f;
    moveBody(*near, surfacePoint(14.0f, 10.0f));
    moveBody(*far, surfacePoint(22.0f, -10.0f));
    startGame();
    ASSERT_GT(stepUntil(1.0, [&] { return me->isAutoAiming; }), 0) << "auto-aim found nobody";
    EXPECT_TRUE(me->aimingForEnemy);
    EXPECT_EQ(me->autoAimCharacter.get(), near) << "not the nearest";
    near->killCharacter(true);
    const int switched = stepUntil(1.0, [&] { return me->autoAimCharacter.get() != near; });
    ASSERT_GT(switched, 0) << "still locked on the dead";
    ASSERT_GT(stepUntil(1.0, [&] { return me->isAutoAiming && me->autoAimCharacter.get() == far; }), 0)
        << "the next one was not picked up";
    GameManager::isAutoAim = false;
}

}  // namespace
namespace {
TEST_F(SkirmishCombat, DebugDump) {
    GameManager::isAutoAim = true;
    PlayerCharacter* me = player();
    PlayerCharacter* near = enemyWith(W::MELEE_1);
    moveBody(*near, surfacePoint(14.0f, 10.0f));
    startGame();
    game->stepFrames(3);
    Weapon* w = me->weapon.get();
    std::printf("range %.2f d=%.2f temp=%p main=%p\n", w ? w->weaponVisionRange : -1.f, glm::length(ballOf(*near) - ballOf(*me)), (void*)me->tempCamera.get(), (void*)level().camera.get());
    for (vk::Camera* cam : {me->tempCamera.get(), level().camera.get()}) {
        if (!cam) continue;
        Vec3 a = cam->worldToScreenPoint(ballOf(*near)), b = cam->worldToScreenPoint(ballOf(*me));
        bool blocked = me->gravityObject->detectAimObstacle(a.x - b.x, a.y - b.y, ballOf(*near), false, 0.0f, 0.15f);
        std::printf("cam %p off (%.1f,%.1f) blocked=%d campos %s\n", (void*)cam, a.x - b.x, a.y - b.y, blocked, glm::to_string(cam->transform().position()).c_str());
    }
    for (int i = 0; i < 5; ++i) {
        game->stepFrames(3);
        std::printf("locked=%d paused=%d timer=%.2f started=%d alive=%d\n", me->isAutoAiming, me->movementPaused, me->autoAimTimer, level().gameStarted, near->isAlive);
    }
    GameManager::isAutoAim = false;
}
}  // namespace
