// The combat played headless on the real scenes, as a player meets it. On
// the skirmish level under campaign rules: the enemies walk their beats; the
// first one notices the soldier walking straight ahead, reacts, finds its way
// round the pine with the navigation service and stabs him; his death ends
// the level and a retry puts it back. Shots and blasts are heard only within
// their range; the alarm zone calls the enemies within its own, and an
// alerted enemy runs to press the button first. The soldier shoots by mouse,
// key and pad, throws a grenade that settles, warns and explodes, and
// auto-aim picks the nearest enemy it can see. In the rifle arcade the nuke
// kills what its blast reaches. Everything is read off the level's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/Grenade.h"
#include "combat/HazardObject.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Weapon.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/skirmish.h"
#include "content/templates/human_templates.h"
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
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/settings.h"
#include "skirmish_fixture.h"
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

class SkirmishCombat : public SkirmishFixture {
protected:
    void SetUp() override {
        SkirmishFixture::SetUp();
        ASSERT_TRUE(LevelManager::instance.get()) << "the skirmish made no level controller";
        ASSERT_TRUE(player()) << "no player";
        ASSERT_EQ(enemies().size(), 4u);
    }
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
};

// How far a patrolling enemy gets along its beat in a few seconds while the
// player stands still at the start.
struct PatrolCase {
    const char* name;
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
                         ::testing::Values(PatrolCase{"Knife", W::MELEE_1, 0.5f}, PatrolCase{"Pistol", W::PISTOL, 1.0f},
                                           PatrolCase{"Rifle", W::ASSAULT_RIFLE, 1.0f},
                                           PatrolCase{"RocketLauncher", W::RPG, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    float pathNearestTrunk = 1e9f;
    size_t longestPath = 0;
    const int hurt = stepUntil(10.0, [&] {
        nearestTrunk = std::min(nearestTrunk, glm::length(ballOf(*knife) - trunk));
        if (ai->path && !ai->path->error) {
            longestPath = std::max(longestPath, ai->path->vectorPath.size());
            for (const Vec3& point : ai->path->vectorPath)
                pathNearestTrunk = std::min(pathNearestTrunk, glm::length(onSurface(point) - trunk));
        }
        return me->hitpoints < hpStart;
    });
    ASSERT_GT(hurt, 0) << "the knife never hurt the player; at " << glm::length(ballOf(*me) - ballOf(*knife));
    std::printf("[ skirmish ] stabbed %.2f s into the chase, the knife passed %.2f from the pine, its path %.2f\n",
                hurt * game->frameSeconds(), nearestTrunk, pathNearestTrunk);
    EXPECT_GE(longestPath, 2u) << "the chase had no path from the navigation service";
    EXPECT_GT(pathNearestTrunk, 0.5f) << "the path cut through the tree";
    EXPECT_GT(nearestTrunk, 0.45f) << "it went through the tree";
    EXPECT_TRUE(me->isAlive);
}

TEST_F(SkirmishCombat, ThePlayersDeathEndsTheLevelAndRetryPutsItBack) {
    std::vector<Vec3> starts;
    for (PlayerCharacter* e : enemies()) starts.push_back(ballOf(*e));
    const float hpFull = player()->hitpointsMax;
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    // One stab is enough.
    player()->hitpoints = 1.0f;
    game->input().pressKey(vk::KeyCode::W);
    ASSERT_GT(stepUntil(10.0, [&] { return knife->isFollowingPlayer; }), 0);
    game->input().releaseKey(vk::KeyCode::W);
    ASSERT_GT(stepUntil(10.0, [&] { return !player()->isAlive; }), 0) << "the knife never killed the player";
    game->stepFrames(1);
    EXPECT_TRUE(level().isGameOver) << "death did not end the level";
    EXPECT_FALSE(level().gameStarted);
    vk::RunReport r = game->report();
    ASSERT_TRUE(r.level);
    EXPECT_TRUE(r.level->isGameOver);

    ASSERT_GT(stepUntil(10.0, [&] { return !level().gameOverDelay; }), 0) << "the game-over screen never came";
    LevelManager* before = &level();
    level().retry();
    game->stepSeconds(1.0);
    ASSERT_TRUE(LevelManager::instance.get());
    EXPECT_NE(&level(), before) << "retry did not load the level again";
    EXPECT_FALSE(level().isGameOver);
    EXPECT_FALSE(level().gameStarted) << "the retried level starts with the player's first move again";
    ASSERT_TRUE(player());
    EXPECT_TRUE(player()->isAlive);
    EXPECT_FLOAT_EQ(player()->hitpoints, hpFull);
    EXPECT_LT(glm::length(ballOf(*player())), 0.05f) << "the player is not back at the start";
    std::vector<PlayerCharacter*> again = enemies();
    ASSERT_EQ(again.size(), starts.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_TRUE(again[i]->isAlive) << again[i]->gameObject().name;
        EXPECT_FALSE(again[i]->isFollowingPlayer) << again[i]->gameObject().name;
        EXPECT_LT(glm::length(ballOf(*again[i]) - starts[i]), 0.05f) << again[i]->gameObject().name << " moved";
    }
}

// A noise the player makes and where an unaware enemy stands from it: the
// shot is heard within the weapon's alert range of the shooter, the blast
// within the grenade's alert radius (each reaching the enemy's hitbox, a
// little past its centre); neither reaches farther.
struct NoiseCase {
    const char* name;
    bool grenade;
    float distance;  // from the shooter, or from the grenade on the far side
    bool heard;
};

class SkirmishNoise : public SkirmishCombat, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(SkirmishNoise, AlertsTheEnemiesWithinItsRangeAndNoFarther) {
    const NoiseCase& c = GetParam();
    PlayerCharacter* me = player();
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    startGame();
    const Vec3 up = glm::normalize(ballOf(*me) - centre());
    if (!c.grenade) {
        ASSERT_TRUE(me->weapon.get());
        EXPECT_GT(me->weapon->alertRange, 0.0f);
        // Off to the side, out of sight and out of the bullet's way.
        const float polar = 2.0f * std::asin(c.distance / (2.0f * kSurfaceBelowOrigin)) * 180.0f / 3.14159265f;
        moveBody(*knife, surfacePoint(polar, 90.0f));
        game->stepFrames(1);
        ASSERT_NEAR(glm::length(ballOf(*knife) - ballOf(*me)), c.distance, 0.05f);
        ASSERT_LT(std::fabs(c.distance - me->weapon->alertRange), 0.9f) << "the table is for another weapon";
        game->input().pressKey(vk::KeyCode::Z);
        ASSERT_GT(stepUntil(1.0, [&] { return !game->scene().findObjectsOfType<Bullet>().empty(); }), 0);
        game->input().releaseKey(vk::KeyCode::Z);
    } else {
        moveBody(*knife, surfacePoint(120.0f, 90.0f));  // out of the way while the grenade flies
        game->input().pressKey(vk::KeyCode::X);
        Grenade* grenade = nullptr;
        ASSERT_GT(stepUntil(1.0, [&] {
                      auto found = game->scene().findObjectsOfType<Grenade>();
                      grenade = found.empty() ? nullptr : found.front();
                      return grenade && grenade->isFrozen;
                  }),
                  0);
        game->input().releaseKey(vk::KeyCode::X);
        const Vec3 at = grenade->position();
        Vec3 away = at - ballOf(*me);
        away -= glm::dot(away, up) * up;
        // Just before the fuse ends (the knife would walk off on its beat
        // otherwise), somewhere round it in the open, out of the player's
        // sight: the blast's noise does not carry through cover.
        ASSERT_GT(stepUntil(5.0, [&] { return grenade->timer >= grenade->timerDuration - 0.1f; }), 0);
        bool placed = false;
        for (int k = 0; k < 12 && !placed; ++k) {
            const Vec3 dir = glm::angleAxis(glm::radians(30.0f * static_cast<float>(k)), up) * glm::normalize(away);
            // Pushed out along the surface until it lies that far from the grenade.
            float reach = c.distance;
            Vec3 spot = onSurface(at + dir * reach);
            for (int n = 0; n < 8; ++n) spot = onSurface(at + dir * (reach *= c.distance / glm::length(spot - at)));
            if (glm::length(spot - ballOf(*me)) < 3.5f) continue;
            if (level().obstacleBetweenPoints(at, spot, 0.3f, false, false, false, nullptr, false)) continue;
            moveBody(*knife, spot);
            placed = true;
        }
        ASSERT_TRUE(placed) << "no open ground round the grenade";
        vk::Ref<Grenade> ref = grenade;
        ASSERT_GT(stepUntil(1.0, [&] { return !ref || ref->hasExploded; }), 0);
        EXPECT_NEAR(glm::length(ballOf(*knife) - at), c.distance, 0.3f) << "the knife walked off";
    }
    EXPECT_FALSE(knife->isFollowingPlayer && !c.heard) << "heard from too far";
    game->stepSeconds(0.2);
    EXPECT_EQ(knife->isFollowingPlayer, c.heard) << glm::length(ballOf(*knife) - ballOf(*me)) << " from the player";
    EXPECT_TRUE(knife->isAlive);
}

INSTANTIATE_TEST_SUITE_P(Skirmish, SkirmishNoise,
                         ::testing::Values(NoiseCase{"ShotWithinRange", false, 3.3f, true},
                                           NoiseCase{"ShotBeyondRange", false, 4.3f, false},
                                           NoiseCase{"BlastWithinRange", true, 3.5f, true},
                                           NoiseCase{"BlastBeyondRange", true, 4.8f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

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

// Whether an alerted enemy that seeks alarms takes the button, by the
// button's state.
struct ButtonCase {
    const char* name;
    std::function<void(FollowTargetObject&, AlarmTrigger&)> set;
    bool seeks;
};

const ButtonCase kButtons[] = {
    {"Free", [](FollowTargetObject&, AlarmTrigger&) {}, true},
    {"PressedForGood",
     [](FollowTargetObject& t, AlarmTrigger&) {
         t.activateOnce = true;
         t.isActivated = true;
     },
     false},
    {"PressedButReusable", [](FollowTargetObject& t, AlarmTrigger&) { t.isActivated = true; }, true},
    {"TakenBySomeoneElse", [](FollowTargetObject& t, AlarmTrigger&) { t.isTargeted = true; }, false},
    {"TakenButRoomForMore",
     [](FollowTargetObject& t, AlarmTrigger&) {
         t.isTargeted = true;
         t.multipleFollowers = true;
     },
     true},
    {"ForVehiclesOnly",
     [](FollowTargetObject& t, AlarmTrigger&) { t.characterType = PlayerCharacter::CharacterTypes::VEHICLE; }, false},
    {"ForSoldiers",
     [](FollowTargetObject& t, AlarmTrigger&) { t.characterType = PlayerCharacter::CharacterTypes::HUMAN; }, true},
    {"APlayersAlarm", [](FollowTargetObject&, AlarmTrigger& a) { a.customTrigger = false; }, false},
    {"StillLit", [](FollowTargetObject&, AlarmTrigger& a) { a.activateTrigger(); }, false},
};

class SkirmishButton : public SkirmishCombat, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SkirmishButton, AnAlertedEnemyTakesOnlyAFreeButtonMeantForIt) {
    vk::GameObject* button = alarmNamed(game->scene(), "Alarm button");
    ASSERT_TRUE(button);
    auto* marker = button->getComponent<FollowTargetObject>();
    auto* alarm = button->getComponent<AlarmTrigger>();
    PlayerCharacter* pistol = enemyWith(W::PISTOL);
    ASSERT_TRUE(marker && alarm && pistol);
    startGame();
    GetParam().set(*marker, *alarm);
    pistol->followPlayer(true, false, true);
    EXPECT_EQ(pistol->isFollowingTarget, GetParam().seeks);
    EXPECT_EQ(pistol->isFollowingPlayer, !GetParam().seeks) << "an alert always leads somewhere";
    if (GetParam().seeks) {
        EXPECT_TRUE(marker->isTargeted);
    }
    // An alert that does not ask for targets (a hit, an alarm) goes for the player.
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    knife->ignoreTargetFollow = false;
    marker->isTargeted = false;
    knife->followPlayer(true, false, false);
    EXPECT_FALSE(knife->isFollowingTarget);
}

INSTANTIATE_TEST_SUITE_P(Skirmish, SkirmishButton, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(SkirmishCombat, AnEnemyKilledOnItsWayToTheButtonLeavesItFreeForTheNext) {
    vk::GameObject* button = alarmNamed(game->scene(), "Alarm button");
    ASSERT_TRUE(button);
    auto* marker = button->getComponent<FollowTargetObject>();
    ASSERT_TRUE(marker);
    PlayerCharacter* pistol = enemyWith(W::PISTOL);
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    ASSERT_TRUE(pistol && knife);
    startGame();
    pistol->followPlayer(true, false, true);
    ASSERT_TRUE(marker->isTargeted);
    pistol->killCharacter(true);
    EXPECT_FALSE(marker->isTargeted);
    knife->ignoreTargetFollow = false;
    knife->followPlayer(true, false, true);
    EXPECT_TRUE(knife->isFollowingTarget) << "the next enemy found the button still taken";
    EXPECT_EQ(knife->currentTargetObject.get(), marker);
}

// One way of pulling the trigger through the soldier's own input.
struct TriggerInput {
    const char* name;
    float azimuth;  // where the knife stands, a few strides away
    // Holds the trigger aimed at `target` (a world point).
    std::function<void(vk::ScriptedInput&, const Vec3& target)> hold;
    std::function<void(vk::ScriptedInput&)> release;
};

void holdMouseOn(vk::ScriptedInput& in, const Vec3& target) {
    vk::Camera* cam = vk::Camera::main();
    const Vec3 p = cam ? cam->worldToScreenPoint(target) : Vec3(640.0f, 400.0f, 0.0f);
    in.moveMouse({p.x, p.y});
    in.pressKey(vk::KeyCode::Mouse0);
}

// The mouse aims at the knife wherever it is on screen, the left half (where
// a finger would take the move stick) included; the key and the pad fire
// straight ahead.
const TriggerInput kTriggers[] = {
    {"mouse button ahead", 0.0f, holdMouseOn, [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Mouse0); }},
    {"mouse button on the left", -35.0f, holdMouseOn,
     [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Mouse0); }},
    {"Z key", 0.0f, [](vk::ScriptedInput& in, const Vec3&) { in.pressKey(vk::KeyCode::Z); },
     [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Z); }},
    {"pad button", 0.0f,
     [](vk::ScriptedInput& in, const Vec3&) {
         in.connectPad(0, "Test Pad");
         in.pressKey(vk::KeyCode::Joystick1Button0);
     },
     [](vk::ScriptedInput& in) { in.releaseKey(vk::KeyCode::Joystick1Button0); }},
};

class SkirmishTrigger : public SkirmishCombat, public ::testing::WithParamInterface<TriggerInput> {};

TEST_P(SkirmishTrigger, ShootingTheEnemyKillsItWithBullets) {
    PlayerCharacter* me = player();
    PlayerCharacter* knife = enemyWith(W::MELEE_1);
    ASSERT_TRUE(knife);
    // The knife a few strides straight ahead; the soldier is tough enough to
    // outlast it whatever it does meanwhile.
    startGame();
    moveBody(*knife, surfacePoint(16.0f, GetParam().azimuth));
    me->hitpoints = me->hitpointsMax = 1000.0f;
    const float hpStart = knife->hitpoints;
    game->stepFrames(1);
    if (GetParam().azimuth < 0.0f) {
        vk::Camera* cam = vk::Camera::main();
        ASSERT_TRUE(cam);
        ASSERT_LT(cam->worldToScreenPoint(ballOf(*knife)).x, 0.4f * 1280.0f) << "the knife is not on the left";
    }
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
    float knifeAtBlast = 0.0f;
    const int exploded = stepUntil(grenade->timerDuration + 0.5, [&] {
        if (ref && !ref->hasExploded) knifeAtBlast = glm::length(ballOf(*knife) - at);
        return !ref || ref->hasExploded;
    });
    ASSERT_GT(exploded, 0) << "the fuse ran out and nothing went off";
    EXPECT_GT(knifeAtBlast, 1.25f) << "the knife did not back away from the grenade";
    game->stepSeconds(0.5);
    std::printf("[ skirmish ] grenade: knife %.1f -> %.1f hit points, %.2f from the blast\n", hpBefore,
                knife->hitpoints, glm::length(ballOf(*knife) - at));
    listed = false;
    for (const auto& h : level().enemyHazards) listed = listed || (h && h->isActive && ref && h == ref->hazardObject);
    EXPECT_FALSE(listed) << "the blast left its hazard behind";
}

TEST_F(SkirmishCombat, AutoAimLocksOnTheNearestLivingEnemyFiresAndDropsItWhenItDies) {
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
    // Locked on, it fires by itself.
    EXPECT_GT(stepUntil(1.5, [&] { return !game->scene().findObjectsOfType<Bullet>().empty(); }), 0)
        << "locked on and never fired";
    if (near->isAlive) near->killCharacter(true);
    const int switched = stepUntil(1.0, [&] { return me->autoAimCharacter.get() != near; });
    ASSERT_GT(switched, 0) << "still locked on the dead";
    ASSERT_GT(stepUntil(1.0, [&] { return me->isAutoAiming && me->autoAimCharacter.get() == far; }), 0)
        << "the next one was not picked up";
    GameManager::isAutoAim = false;
}

TEST_F(SkirmishCombat, AutoAimPassesOverTheNearestEnemyWhenItIsBehindCover) {
    GameManager::isAutoAim = true;
    PlayerCharacter* me = player();
    PlayerCharacter* hidden = enemyWith(W::MELEE_1);
    PlayerCharacter* seen = enemyWith(W::PISTOL);
    ObstacleHitbox* rock = obstacleNear(game->scene(), surfacePoint(36.0f, -20.0f));
    ASSERT_TRUE(hidden && seen && rock);
    ASSERT_FALSE(rock->isDestructable);
    me->hitpoints = me->hitpointsMax = 1000.0f;
    startGame();
    // The player a stride from the rock (cover against the muzzle does not
    // count), the knife just behind it, the pistol a little farther off in
    // the open.
    const Vec3 r = onSurface(rock->transform().position());
    const Vec3 up = glm::normalize(r - centre());
    const Vec3 across = glm::normalize(glm::cross(up, Vec3(1.0f, 0.0f, 0.0f)));
    const Vec3 along = glm::normalize(glm::cross(across, up));
    moveBody(*me, onSurface(r - along * 1.8f));
    moveBody(*hidden, onSurface(r + along * 0.9f));
    moveBody(*seen, onSurface(r - along * 1.8f + across * 2.95f));
    for (PlayerCharacter* e : {hidden, seen}) e->stopMovement(false, true);
    game->stepFrames(2);
    const float toHidden = glm::length(ballOf(*hidden) - ballOf(*me));
    const float toSeen = glm::length(ballOf(*seen) - ballOf(*me));
    ASSERT_LT(toHidden, toSeen) << "the hidden one must be the nearer";
    ASSERT_LT(toSeen, me->weapon->weaponVisionRange) << "the open one must be in range";
    ASSERT_TRUE(level().obstacleBetweenPoints(ballOf(*me), ballOf(*hidden), 0.15f, false, true, false, nullptr, false))
        << "the rock does not hide the knife";
    ASSERT_GT(stepUntil(1.0, [&] { return me->isAutoAiming; }), 0) << "auto-aim found nobody";
    EXPECT_EQ(me->autoAimCharacter.get(), seen) << "aimed at the one behind the rock";
    GameManager::isAutoAim = false;
}

}  // namespace

namespace {

// The rifle arcade, where spawning is still to come: the test places the
// enemies itself, as a spawner would, and fires the nuke with the X key.
class RifleArcadeNuke : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        saveRecordWithTutorialsDone();
        game = std::make_unique<Game>(Game::Options{.seed = 11});
        game->load(kArcadeRifleScene);
        game->stepSeconds(0.5);
        ASSERT_TRUE(LevelManager::instance.get());
    }
    void TearDown() override {
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }
    LevelManager& level() { return *LevelManager::instance.get(); }
    Vec3 centre() { return level().magnetsOnLevel[0]->transform().position(); }

    PlayerCharacter* spawn(const char* name, float polar, float azimuth) {
        GameArea* area = level().gameArea.get();
        const Vec3 at = centre() + surfaceDirection(polar, azimuth) * kSurfaceBelowOrigin;
        vk::GameObject* go = vk::Resources::instantiate(kHumanCharacterTemplate, at, surfaceRotation(polar, azimuth, 180.0f),
                                                        area ? area->enemyObjects.get() : nullptr)
                                 .get();
        if (!go) return nullptr;
        go->name = name;
        auto* pc = go->getComponent<PlayerCharacter>();
        pc->isPlayer = false;
        pc->humanWeapon = W::PISTOL;
        if (GravityObject* body = pc->gravityObject.get()) body->setup();
        pc->init();
        level().characters.emplace_back(pc);
        return pc;
    }

    std::unique_ptr<Game> game;
};

TEST_F(RifleArcadeNuke, KillsTheEnemiesItsBlastReachesAndNoOthers) {
    game->input().pressKey(vk::KeyCode::W);
    const int frames = static_cast<int>(std::lround(0.5 / game->frameSeconds()));
    for (int f = 0; f < frames && !level().gameStarted; ++f) game->stepFrames(1);
    game->input().releaseKey(vk::KeyCode::W);
    ASSERT_TRUE(level().gameStarted);
    ASSERT_TRUE(level().isArcadeRules());
    game->stepSeconds(0.3);
    PlayerCharacter* me = level().playerCharacterClass.get();
    ASSERT_TRUE(me);
    me->hitpoints = me->hitpointsMax = 1000.0f;
    // Straight ahead in the line of fire, one beside it, and one far behind.
    struct Placed {
        const char* name;
        float polar, azimuth;
        PlayerCharacter* pc = nullptr;
    };
    Placed placed[] = {{"Ahead", 14.0f, 0.0f}, {"Beside", 18.0f, 10.0f}, {"Behind", 60.0f, 180.0f}};
    for (Placed& p : placed) {
        p.pc = spawn(p.name, p.polar, p.azimuth);
        ASSERT_TRUE(p.pc) << p.name;
        ASSERT_TRUE(p.pc->isAlive);
    }
    game->stepFrames(1);

    game->input().pressKey(vk::KeyCode::X);
    vk::Ref<Bullet> nuke;
    ASSERT_GT([&] {
        for (int f = 1; f <= 60; ++f) {
            game->stepFrames(1);
            for (Bullet* b : game->scene().findObjectsOfType<Bullet>())
                if (b->aoeEffect > 1.0f) nuke = b;
            if (nuke) return f;
        }
        return -1;
    }(), 0) << "X fired no nuke";
    game->input().releaseKey(vk::KeyCode::X);
    const float reach = nuke->aoeEffect;
    Vec3 blast{0.0f};
    for (int f = 0; f < 300 && nuke && !nuke->hasExploded; ++f) {
        blast = nuke->transform().position();
        if (GravityObject* body = nuke->gravityObject.get())
            if (vk::Transform* t = body->physicsTransform.get()) blast = t->position();
        game->stepFrames(1);
    }
    ASSERT_TRUE(!nuke || nuke->hasExploded) << "the nuke never went off";
    game->stepSeconds(0.5);
    int killed = 0;
    for (const Placed& p : placed) {
        const float d = glm::length(ballOf(*p.pc) - blast);
        SCOPED_TRACE(std::string(p.name) + " " + std::to_string(d) + " from the blast");
        if (d < reach - 0.5f) {
            EXPECT_FALSE(p.pc->isAlive) << "inside the blast and alive";
            ++killed;
        } else if (d > reach + 1.0f) {
            EXPECT_TRUE(p.pc->isAlive) << "killed from beyond the blast";
        } else {
            ADD_FAILURE() << "too near the edge of the blast to tell";
        }
    }
    EXPECT_EQ(killed, 2);
    EXPECT_TRUE(me->isAlive) << "the nuke spares its shooter";
}

}  // namespace
