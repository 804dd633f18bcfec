// How an enemy switches between guarding, patrolling, reacting, chasing and
// backing off, and the probes it uses to look ahead. The frame update acts on
// these states (steering, attack decision, driving); the path follower moves
// the body toward followTarget and asks for the next waypoint at the end of a
// patrol leg.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/CharacterAudioSources.h"
#include "characters/CharacterBody.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/HazardObject.h"
#include "combat/HumanAnimator.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "level/AlarmHitbox.h"
#include "level/AlarmTrigger.h"
#include "level/FollowTargetObject.h"
#include "level/LevelManager.h"
#include "planets/AstarAI.h"
#include "planets/GravityObject.h"
#include "planets/Waypoint.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/sprite_renderer.h"
#include "ui/TargetCircle.h"
#include "visuals/ColorSettings.h"

namespace {

using character_body::physicsPosition;
using character_body::graphicsUp;
using character_body::setAnimationSpeed;

using CharacterTypes = PlayerCharacter::CharacterTypes;
using HumanWeapons = PlayerCharacter::HumanWeapons;

constexpr float kAlertSpread = 1.0f;
constexpr float kFarChaseStart = 4.5f;
constexpr float kSharpTurnDegrees = 120.0f;
constexpr float kProbeLength = 5.0f;
constexpr float kGrenadeAtVehicleReach = 2.5f;
constexpr float kAlarmSearchRadius = 10.0f;

// Clears both linear and turning speed; a character without a body or rigidbody is left as it is.
void stopBody(PlayerCharacter& c) {
    if (GravityObject* body = c.gravityObject.get())
        if (vk::Rigidbody* rb = body->rb.get()) {
            rb->setVelocity(vk::Vec3(0.0f));
            rb->setAngularVelocity(vk::Vec3(0.0f));
        }
}

// Where the path follower is heading: its target transform, else the point it
// was sent to, else (no follower on this body) the character's own follow target.
bool pathGoal(const PlayerCharacter& c, vk::Vec3& goal) {
    // With a path follower present, followTarget is never read: a follower without a goal gives
    // false. On false, goal is left unwritten, so callers must test the result first.
    if (AstarAI* path = c.ai.get()) {
        if (vk::Transform* t = path->targetPosition.get()) {
            goal = t->position();
            return true;
        }
        if (path->isFollowingVector) {
            goal = path->targetPositionVector;
            return true;
        }
        return false;
    }
    if (vk::Transform* t = c.followTarget.get()) {
        goal = t->position();
        return true;
    }
    return false;
}

// Tries the hitbox first. A hitbox with no character set still falls through to the lookup by
// body, so both kinds of collider lead to their character.
PlayerCharacter* characterOfCollider(vk::Collider* collider) {
    if (!collider) return nullptr;
    if (CharacterHitbox* hb = collider->gameObject().getComponent<CharacterHitbox>())
        if (PlayerCharacter* c = hb->playerCharacter.get()) return c;
    if (GravityObject* body = GravityObject::bodyOfCollider(collider)) return body->playerCharacter.get();
    return nullptr;
}

// What each probe in front reads of a hit: the rest (the planet under the
// character, the scenery and the bullets in the air) is left out of the
// sweep before any exact test.
bool isObstacleHitbox(const vk::Collider& c) { return c.gameObject().getComponent<ObstacleHitbox>() != nullptr; }
bool belongsToCharacter(const vk::Collider& c) {
    return characterOfCollider(const_cast<vk::Collider*>(&c)) != nullptr;
}

// The circle and its image are coloured separately, and either may be missing. Without a level
// there is no palette, so only the circle changes.
void showTargetColour(PlayerCharacter& c, LevelManager* m, bool alerted) {
    if (TargetCircle* circle = c.targetCircle.get())
        circle->setupColor(alerted ? TargetCircle::CircleColors::RED : TargetCircle::CircleColors::DEFAULT);
    vk::SpriteRenderer* image = c.targetCircleImage.get();
    ColorSettings* colours = m ? m->colorSettings.get() : nullptr;
    if (image && colours) image->color = alerted ? colours->COLOR_RED : colours->COLOR_DEFAULT;
}

// The alarm a marker leads to: the one of its target's alarm zone.
AlarmTrigger* alarmOfTarget(const FollowTargetObject& t) {
    vk::GameObject* target = t.targetGameObject.get();
    AlarmHitbox* zone = target ? target->getComponent<AlarmHitbox>() : nullptr;
    return zone ? zone->alarmTrigger.get() : nullptr;
}

// The nearest alarm button within reach that this enemy may run to press:
// not pressed for good already, not taken by another enemy (unless it takes
// several), meant for its kind, and an enemies-only button that is not lit.
FollowTargetObject* freeAlarmTarget(const PlayerCharacter& c) {
    const vk::Vec3 pos = physicsPosition(c);
    vk::QueryFilter filter;
    // A mask with the single bit of the alarm layer, so the sweep returns nothing but colliders on
    // that layer.
    filter.layerMask = 1u << vk::layers::kAlarmZones;
    std::vector<vk::Collider*> found = vk::Physics::overlapSphere(pos, kAlarmSearchRadius, filter);
    auto distance = [&](vk::Collider* col) { return glm::length(col->transform().position() - pos); };
    // Sorted by distance, so the first marker to pass the tests below is the nearest usable one.
    // Markers at equal distance keep the order of the sweep.
    std::stable_sort(found.begin(), found.end(),
                     [&](vk::Collider* a, vk::Collider* b) { return distance(a) < distance(b); });
    for (vk::Collider* col : found) {
        FollowTargetObject* t = col->getComponent<FollowTargetObject>();
        if (!t) continue;
        if (t->activateOnce && t->isActivated) continue;
        if (t->isTargeted && !t->multipleFollowers) continue;
        if (t->characterType != CharacterTypes::ALL && t->characterType != c.characterType) continue;
        if (t->targetType != FollowTargetObject::TargetTypes::ALARM) continue;
        AlarmTrigger* alarm = alarmOfTarget(*t);
        // A marker whose target has no alarm zone, or whose zone has no trigger, is passed over
        // like one that is not usable now.
        if (!alarm || !alarm->customTrigger || alarm->triggerCD) continue;
        return t;
    }
    return nullptr;
}

}  // namespace

// Entry to the chase. It does nothing for an enemy that already chases or is running to an alarm,
// so repeated hits cannot restart either. Unless the start is instant, only the flags and the
// timer are set here; followDelayed later sets the path, the aim and the colours.
void PlayerCharacter::followPlayer(bool playAlertSound, bool instant, bool checkForTarget) {
    if (isPlayer || ignorePlayerFollow || !isAlive || isFollowingPlayer || isFollowingTarget) return;
    LevelManager* m = manager.get();
    // A free alarm button near by comes first: the enemy runs to press it
    // and turns on the player only once it has.
    if (checkForTarget && !ignoreTargetFollow)
        if (FollowTargetObject* target = freeAlarmTarget(*this)) {
            // The claim makes freeAlarmTarget pass this button over for other enemies, unless it
            // takes several. killCharacter gives the claim back if this one dies on the way.
            target->isTargeted = true;
            currentTargetObject = target;
            beginFollowTarget(target->gameObject());
            return;
        }
    movementPaused = false;
    isIdle = false;
    waypointPaused = false;
    if (GravityObject* body = gravityObject.get()) body->ignoreVelocity = false;
    // Set before the alert spreads, so the neighbours it wakes cannot wake this one again.
    isFollowingPlayer = true;
    if (m) m->alertNearbyEnemies(physicsPosition(*this), kAlertSpread, false, false, false, true);
    // An enemy with exactly one waypoint, a guard, gets no alert sound even when the caller asks
    // for one.
    alertSoundPending = playAlertSound && waypoints.size() != 1;

    // Turrets have no reaction time. For the others the zeroed timer counts the delay, and
    // followDelayed must be called when it has run out.
    if (characterType == CharacterTypes::TURRET || instant) {
        followDelayed();
        hasReacted = true;
    } else {
        isFollowDelayed = true;
        followDelayedTimer = 0.0f;
    }
    // A chasing vehicle uses 1.0 here; followWaypoint sets 1.5 again when it goes back to patrol.
    if (characterType == CharacterTypes::VEHICLE)
        if (AstarAI* path = ai.get()) path->nextWaypointDistance = 1.0f;
}

// Second half of followPlayer. Time may have passed since the alert, so the state is tested again:
// an enemy that died or went back to patrol in the meantime does not start a chase.
void PlayerCharacter::followDelayed() {
    LevelManager* m = manager.get();
    if (!m || !isFollowingPlayer || !isAlive || m->isGameOver) return;
    PlayerCharacter* player = m->playerCharacterClass.get();
    if (!player) return;
    const float dist = glm::length(physicsPosition(*player) - physicsPosition(*this));
    Weapon* w = weapon.get();
    // A turret without a weapon, or with the player beyond its weaponVisionRange, stops here and
    // attackTarget stays as it was.
    if (characterType == CharacterTypes::TURRET && (!w || dist > w->weaponVisionRange)) return;
    // A ground enemy that starts far off gets the flag: a player 6 away sets it, one 4 away leaves
    // it unchanged. resetIgnoreFollowDistance clears it.
    if (characterType != CharacterTypes::AIR && characterType != CharacterTypes::TURRET && dist > kFarChaseStart)
        ignoreFollowDistance = true;

    if (characterType == CharacterTypes::TURRET) {
        if (CharacterAudioSources* audio = audioSources.get())
            if (vk::AudioSource* s = audio->voice2Sound.get()) {
                s->stop();
                s->play();
            }
        turretSoundFaded = false;
    }

    // Removes the speed left from the patrol before the new path begins.
    stopBody(*this);
    isFollowingPlayer = true;
    if (waypoints.size() >= 2) isFollowingPath = true;
    if (HumanAnimator* a = humanAnimator.get()) {
        a->isFollowingPlayer = true;
        a->setWeaponType(humanWeapon);
    }

    attackTarget = true;
    followingStarted = false;
    characterGasValue = 0.0f;
    waypointTimer = 0.0f;
    // The physics transform is preferred as the goal, and the character's own transform stands in
    // when there is no body or the body has none.
    GravityObject* playerBody = player->gravityObject.get();
    vk::Transform* playerBall = playerBody ? playerBody->physicsTransform.get() : nullptr;
    followTarget = playerBall ? playerBall : &player->transform();
    // Flying enemies keep followTarget but are given no path.
    if (characterType != CharacterTypes::AIR)
        if (AstarAI* path = ai.get()) path->beginPath(followTarget.get(), false);

    showTargetColour(*this, m, true);
    // In a stealth level, being noticed loses the game. It happens here and not in followPlayer,
    // so an enemy killed within its reaction time does not end the level.
    if (m->levelType == LevelManager::LevelTypes::STEALTH) m->gameOver(false, false);
}

// Sends the enemy to an object instead of the player. isFollowingTarget then keeps followPlayer
// and enemyInFront from acting until it is cleared.
void PlayerCharacter::beginFollowTarget(vk::GameObject& target) {
    followTarget = &target.transform();
    isFollowingTarget = true;
    isFollowingPath = true;
    followingStarted = false;
    // Forced, because an unforced stop returns early for an enemy that is already paused and would
    // leave its old speed in place.
    stopMovement(false, true);
    waypointTimer = 0.0f;
    characterGasValue = 0.0f;
    if (AstarAI* path = ai.get()) path->beginPath(&target.transform(), true);
    // stopMovement has just set these flags and ignoreVelocity; they are undone here, or the enemy
    // would stand still with a path to follow.
    movementPaused = false;
    isIdle = false;
    if (GravityObject* body = gravityObject.get()) body->ignoreVelocity = false;
}

// Switches to patrol and prepares one leg. The path itself is not begun here: waypointPending
// stays set until startWaypoint runs, which leaves room for a wait at the point just reached.
void PlayerCharacter::followWaypoint(Waypoint& point, bool /*firstPath*/) {
    if (isPlayer || !isAlive) return;
    LevelManager* m = manager.get();
    movementPaused = false;
    hasReacted = false;
    isIdle = false;
    if (GravityObject* body = gravityObject.get()) body->ignoreVelocity = false;

    // Reads currentWaypoint before it is replaced below, so the wait belongs to the point just
    // reached and not to the next one. movementPaused was cleared above; otherwise the unforced
    // stop would return at once.
    if (Waypoint* reached = currentWaypoint.get(); reached && reached->stopDuration > 0.0f) {
        followingStarted = false;
        waypointPaused = true;
        waypointTimer = 0.0f;
        waypointTimerTarget = reached->stopDuration;
        stopMovement(false, false);
    }
    if (HumanAnimator* a = humanAnimator.get()) {
        // Rifles and miniguns stay up on a patrol; everything else is lowered.
        if (humanWeapon != HumanWeapons::ASSAULT_RIFLE && humanWeapon != HumanWeapons::MINI_GUN)
            a->setWeaponType(HumanWeapons::NO_WEAPON);
        a->isFollowingPlayer = false;
    }
    currentWaypoint = &point;
    isFollowingPlayer = false;
    waypointPending = true;
    isFollowingPath = true;
    attackTarget = false;
    // Attacks prepared during the chase are dropped, so none of them goes off on patrol.
    attackPending = false;
    attackSecondaryPending = false;
    showTargetColour(*this, m, false);
    if (characterType == CharacterTypes::VEHICLE)
        if (AstarAI* path = ai.get()) path->nextWaypointDistance = 1.5f;
}

// Picks the next index, prepares the leg through followWaypoint, stores the point for
// checkPathAngle and lets checkWaypointIndex set up the step after it. That last call must follow
// the choice, since it may change the index or the direction.
void PlayerCharacter::followNextWaypoint(bool firstPathLeg) {
    // A guard (one waypoint) has nowhere to go; neither has an enemy without a route.
    if (waypoints.size() <= 1) {
        stopMovement(false, false);
        return;
    }
    firstPath = firstPathLeg;
    const int count = static_cast<int>(waypoints.size());
    int next;
    // With 4 waypoints and current 1 the draw is 0, 1 or 2; 0 stays, 1 becomes 2 and 2 becomes 3.
    // An index of -1 means the route was just wrapped, so the last waypoint counts as current.
    if (randomizeRoute) {
        // Drawn from the other count - 1 indices, so the same waypoint never comes twice in a row.
        const int current = waypointIndex < 0 ? count - 1 : waypointIndex;
        next = vk::Random::range(0, count - 1);
        if (next >= current) ++next;
    } else {
        // From -1 a forward step gives 0, the start of the route. The lower bound here and the
        // upper bound below keep the index inside the list.
        next = std::max(0, waypointIndex + (reverseWaypoints ? -1 : 1));
    }
    next = std::min(next, count - 1);
    waypointIndex = next;
    Waypoint* point = waypoints[static_cast<size_t>(next)].get();
    if (!point) {
        vk::log::warn("{}: waypoint {} is missing", gameObject().name, next);
        stopMovement(false, false);
        return;
    }
    followWaypoint(*point, firstPathLeg);
    pathPosition = point->transform().position();
    checkWaypointIndex();
}

// Prepares the turn at the ends of the route. With three waypoints a looping route runs 0, 1, 2,
// 0, because -1 plus 1 gives 0; with reverseRoute it runs 0, 1, 2, 1, 0, 1.
void PlayerCharacter::checkWaypointIndex() {
    const int last = static_cast<int>(waypoints.size()) - 1;
    if (waypointIndex >= last) {
        if (reverseRoute)
            reverseWaypoints = true;
        else
            waypointIndex = -1;
    } else if (waypointIndex == 0 && reverseWaypoints) {
        reverseWaypoints = false;
    }
}

// Begins the leg that followWaypoint prepared. The pending flag is cleared first, so a waypoint
// that no longer exists is not tried again.
void PlayerCharacter::startWaypoint() {
    waypointPending = false;
    Waypoint* point = currentWaypoint.get();
    if (!point) return;
    followTarget = &point->transform();
    // Flying enemies get followTarget only; the others also start the path follower.
    if (characterType != CharacterTypes::AIR)
        if (AstarAI* path = ai.get()) path->beginPath(&point->transform(), true);
    isFollowingPath = true;
}

void PlayerCharacter::followClosestWaypoint() {
    Waypoint* closest = getClosestWaypoint();
    if (!closest) return;
    followWaypoint(*closest, false);
    // Brings the index in line with the chosen point, so the route goes on from there. If the same
    // waypoint is listed twice, the later index is kept.
    for (size_t i = 0; i < waypoints.size(); ++i)
        if (waypoints[i].get() == closest) waypointIndex = static_cast<int32_t>(i);
    checkWaypointIndex();
}

// Compares straight-line distances, not path lengths, and skips missing entries. At a tie the
// earlier waypoint stays; the result is null when the list holds none.
Waypoint* PlayerCharacter::getClosestWaypoint() const {
    const vk::Vec3 pos = physicsPosition(*this);
    Waypoint* best = nullptr;
    float bestDistance = 999999.0f;
    for (const vk::Ref<Waypoint>& ref : waypoints) {
        Waypoint* w = ref.get();
        if (!w) continue;
        float d = glm::length(w->transform().position() - pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = w;
        }
    }
    return best;
}

void PlayerCharacter::stopMovement(bool /*pauseMovement*/, bool forceStop) {
    // An enemy already paused is not stopped again. Callers that need the speed cleared in any
    // case pass forceStop.
    if (movementPaused && !forceStop) return;
    if (GravityObject* body = gravityObject.get()) {
        body->setVelocity(0.0f, 0.0f, false, true, false, false);
        stopBody(*this);
        // From here on movement stays off until someone clears this flag, as resumeMovement,
        // followWaypoint and unFreeze do.
        body->ignoreVelocity = true;
    }
    isIdle = true;
    movementPaused = true;
    characterGasValue = 0.0f;
    setAnimationSpeed(*this, 0.0f);
}

// Undoes only the flags of stopMovement. The gas value and the animation speed stay at 0 until
// other code raises them.
void PlayerCharacter::resumeMovement() {
    movementPaused = false;
    isIdle = false;
    if (GravityObject* body = gravityObject.get()) body->ignoreVelocity = false;
}

// Turns the graphics at once, without easing, and leaves the body's own rotation alone. A target
// on the character's own point gives no direction and is ignored.
void PlayerCharacter::setAiRotation(const vk::Vec3& targetPosition) {
    GravityObject* body = gravityObject.get();
    vk::Transform* graphics = body ? body->graphicsTransform.get() : nullptr;
    if (!graphics) return;
    vk::Vec3 to = targetPosition - physicsPosition(*this);
    if (glm::length(to) <= 0.0f) return;
    graphics->setRotation(vk::math::lookRotation(to, graphicsUp(*this)));
}

// The player and enemies ask different questions here. The player is blocked by an obstacle that
// cannot be destroyed; an enemy by any obstacle that lies nearer than its goal.
bool PlayerCharacter::obstacleInFront(const vk::Vec3& forwardDirection, float dist, float radius,
                                      bool /*ignoreDestructable*/) {
    GravityObject* body = gravityObject.get();
    if (!body) return false;
    // -1 asks for the default reach: 0.1 for the player, 5 for an enemy.
    if (dist == -1.0f) dist = isPlayer ? 0.1f : kProbeLength;
    const vk::Vec3 pos = physicsPosition(*this);
    vk::Vec3 goal{0.0f};
    bool hasGoal = false;
    if (!isPlayer) {
        LevelManager* m = manager.get();
        PlayerCharacter* player = m ? m->playerCharacterClass.get() : nullptr;
        // A chasing enemy measures to the player himself and not to its path goal.
        if (isFollowingPlayer && player) {
            goal = physicsPosition(*player);
            hasGoal = true;
        } else {
            hasGoal = pathGoal(*this, goal);
        }
    }
    const float goalDistance = hasGoal ? glm::length(goal - pos) : 0.0f;
    for (const vk::RaycastHit& hit : body->getRayCasts(dist, forwardDirection, radius, isObstacleHitbox)) {
        ObstacleHitbox* box = hit.collider ? hit.collider->gameObject().getComponent<ObstacleHitbox>() : nullptr;
        if (!box) continue;
        if (isPlayer) {
            // With the goal 3 away, a hit at 2 blocks and one at 4 lies behind the goal and does
            // not. An enemy without a goal is never blocked.
            if (!box->isDestructable) return true;
        } else if (hasGoal && glm::length(hit.point - pos) < goalDistance) {
            return true;
        }
    }
    return false;
}

// Tells whether another character stands between this enemy and its goal. Besides answering, it
// can throw a grenade, so a call is not a pure query.
bool PlayerCharacter::enemyInFront(bool idleCheck) {
    if (isFollowingTarget) return false;
    GravityObject* body = gravityObject.get();
    vk::Transform* aim = aimTransform.get();
    LevelManager* m = manager.get();
    if (!body || !aim || !m) return false;
    PlayerCharacter* player = m->playerCharacterClass.get();
    PlayerCharacter* blocker = nullptr;
    // The sweep runs along the aim, not along the path. The enemy itself and the player are left
    // out, and of several others the last in the list is kept.
    for (const vk::RaycastHit& hit : body->getRayCasts(kProbeLength, aim->forward(), 0.1f, belongsToCharacter)) {
        PlayerCharacter* other = characterOfCollider(hit.collider);
        if (!other || other == this || other == player) continue;
        blocker = other;
    }
    if (!blocker) return false;
    const vk::Vec3 pos = physicsPosition(*this);
    const float blockerDistance = glm::length(physicsPosition(*blocker) - pos);
    if (!m->isArcadeRules() && blocker->characterType == CharacterTypes::VEHICLE) {
        Vehicle* v = blocker->vehicle.get();
        // Beyond 2.5 the grenade is thrown: at 3 it is, at 2 it is not. Either way the answer is
        // false, so the vehicle does not count as a blocker.
        if (v && !v->hasDriver) {
            // An empty vehicle is no friend to wait for: a grenadier blows it up instead.
            if (secondaryAttackType == SecondaryAttacks::GRENADE && blockerDistance > kGrenadeAtVehicleReach)
                throwGrenade();
            return false;
        }
    }
    vk::Vec3 goal{0.0f};
    // Without a goal nobody can be in the way. A blocker at the goal's distance or beyond does not
    // count either.
    if (!pathGoal(*this, goal)) return false;
    if (blockerDistance >= glm::length(goal - pos)) return false;
    // With idleCheck only a blocker that stands still counts, by the flag stopMovement sets; one
    // that is moving is ignored.
    return !idleCheck || blocker->isIdle;
}

// Looks for the nearest active hazard in front with a clear line and stores it in targetHazard.
// The result says only whether this call chose one; on false an earlier target stays stored.
bool PlayerCharacter::checkForHazard() {
    LevelManager* m = manager.get();
    vk::Transform* aim = aimTransform.get();
    if (!m || !aim) return false;
    const vk::Vec3 pos = physicsPosition(*this);
    // Measured along the aim's own forward axis. A chasing enemy takes whatever is ahead of it,
    // while the others want it more than 0.3 ahead.
    const float inFront = isFollowingPlayer ? 0.0f : 0.3f;
    float best = 999.0f;
    bool found = false;
    for (const std::shared_ptr<HazardObject>& hazard : m->enemyHazards) {
        vk::Transform* at = hazard ? hazard->objectTransform.get() : nullptr;
        if (!at || !hazard->isActive) continue;
        const vk::Vec3 hp = at->position();
        if (m->obstacleBetweenPoints(pos, hp, 0.1f, false, false, true, nullptr, false)) continue;
        if (!(aim->inverseTransformPoint(hp).z > inFront)) continue;
        const float d = glm::length(hp - pos);
        if (!(d < best)) continue;
        // Off the chase, a hazard matters only within its own distanceEffect; a chasing enemy has
        // no such limit.
        if (!isFollowingPlayer && d > hazard->distanceEffect) continue;
        HazardObject* current = targetHazard.get();
        vk::Transform* currentAt = current ? current->objectTransform.get() : nullptr;
        // An active current target sets a limit, its distance times its distanceEffect. With the
        // current one 2 away and an effect of 1.5, a candidate at 3.5 is refused and one at 2.5
        // passes.
        if (current && current->isActive && currentAt &&
            d > glm::length(currentAt->position() - pos) * current->distanceEffect)
            continue;
        targetHazard = hazard;
        best = d;
        found = true;
    }
    return found;
}

// Slows a patrolling character when the next waypoint lies far off its heading, and moves on to
// the following one if the goal is already close. Without this it could keep circling a point it
// cannot turn into.
void PlayerCharacter::checkPathAngle() {
    if (waypoints.size() <= 1) return;
    GravityObject* body = gravityObject.get();
    vk::Transform* graphics = body ? body->graphicsTransform.get() : nullptr;
    if (!body || !graphics) return;
    const vk::Vec3 pos = physicsPosition(*this);
    const vk::Vec3 to = pathPosition - pos;
    if (glm::length(to) <= 0.0f) return;
    const vk::Quat look = vk::math::lookRotation(to, graphicsUp(*this));
    if (vk::math::angle(look, graphics->rotation()) <= kSharpTurnDegrees) return;
    followingStarted = false;
    // One that can rotate stops and turns on the spot; the others keep a small speed, as they need
    // to move in order to turn.
    if (canRotate) {
        characterGasValue = 0.0f;
        body->setVelocity(0.0f, 0.0f, false, false, false, false);
    } else {
        body->setVelocity(0.25f, 0.25f, false, false, false, false);
    }
    if (isFollowingPlayer || characterType == CharacterTypes::AIR) return;
    vk::Vec3 goal{0.0f};
    if (!pathGoal(*this, goal)) return;
    // Those that cannot turn on the spot get a reach 1.25 times as large: 0.65 times 1.25 is
    // 0.8125.
    const float reach = canRotate ? 0.65f : 0.8125f;
    if (glm::length(goal - pos) > reach) return;
    // The request goes through the path follower when there is one; without it the route is
    // advanced directly.
    if (AstarAI* path = ai.get())
        path->followNextWaypoint();
    else
        followNextWaypoint(false);
}

void PlayerCharacter::sideStepBlocker(LevelManager& m) {
    GravityObject* body = gravityObject.get();
    vk::Transform* heading = body ? body->rotationTransform.get() : nullptr;
    if (!heading) return;
    isAvoidingObstacle = true;
    // Enemies take turns at the side they step to, so two that block each
    // other step apart instead of into each other.
    const bool right = !m.enemyDodgedRight;
    // The flag belongs to the level and is shared by its enemies. It flips on each call, even when
    // the chosen side turns out to be blocked.
    m.enemyDodgedRight = !m.enemyDodgedRight;
    const vk::Vec3 pos = physicsPosition(*this);
    auto stepTarget = [&](bool toRight) {
        // 0.6 to the side and 1.0 ahead puts the point about 1.17 away, past the blocker and not
        // just beside it.
        return pos + 0.6f * (toRight ? heading->right() : -heading->right()) + 1.0f * heading->forward();
    };
    vk::Vec3 target = stepTarget(right);
    if (m.obstacleBetweenPoints(pos, target, 0.2f, false, false, false, nullptr, false)) target = stepTarget(!right);
    if (AstarAI* path = ai.get()) path->beginPathVector(target);
}

void PlayerCharacter::resetIgnoreFollowDistance() { ignoreFollowDistance = false; }

void PlayerCharacter::resetEnemyAim() {
    if (GravityObject* body = gravityObject.get()) body->aimAngle = 0.0f;
}
