/*
 * Keeps a character heading along a navigation path. beginPath and beginPathVector choose a target
 * and ask the seeker for a path, onPathComplete stores the answer, and fixedUpdate picks the point
 * to steer at and asks again at intervals. update times the short side-step to a fixed point and
 * then sends the character back to the chase. Setup has to come first: without a seeker requests
 * do nothing, and fixedUpdate returns until isSetup is true.
 */
#include "planets/AstarAI.h"

#include "characters/PlayerCharacter.h"
#include "combat/HumanAnimator.h"
#include "combat/Vehicle.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "planets/Waypoint.h"
#include "platform/anim/animator.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/nav/seeker.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"

namespace {

// Clears spin as well as travel, since a body left spinning on the ground could roll on. A missing
// body or rigidbody is skipped.
void stopBody(GravityObject* body) {
    if (!body) return;
    if (vk::Rigidbody* rb = body->rb.get()) {
        rb->setVelocity(vk::Vec3(0.0f));
        rb->setAngularVelocity(vk::Vec3(0.0f));
    }
}

}  // namespace

void AstarAI::Setup() {
    vk::Seeker* s = getComponent<vk::Seeker>();
    // A template without its own seeker gets one: every agent needs it.
    if (!s) s = gameObject().addComponent<vk::Seeker>();
    seeker = s;
    manager = LevelManager::instance.get();
    lastVelocity = vk::Vec3(0.0f);
    isSetup = true;
    velocitySet = false;
}

// Distances are measured from the physics body when there is one, and from this object's own
// transform otherwise.
vk::Vec3 AstarAI::bodyPosition() const {
    if (GravityObject* body = gravityObject.get())
        if (vk::Transform* t = body->physicsTransform.get()) return t->position();
    return transform().position();
}

void AstarAI::requestPath(const vk::Vec3& start, const vk::Vec3& end) {
    // The callback holds a bare this pointer, so onDisable has to take it off the seeker.
    if (vk::Seeker* s = seeker.get()) s->startPath(start, end, [this](const vk::NavPathPtr& p) { onPathComplete(p); });
}

void AstarAI::beginPath(vk::Transform* target, bool followingWaypoints) {
    targetPosition = target;
    isFollowingWaypoints = followingWaypoints;
    // Cancelled before the new request, so that a late answer for the old target cannot replace
    // the new path.
    if (vk::Seeker* s = seeker.get()) s->cancelCurrentPathRequest();
    // Start and end are both the target. The route from the body's own position is requested by
    // fixedUpdate, which asks for it once some path is stored.
    if (target) requestPath(target->position(), target->position());
    if (PlayerCharacter* c = playerCharacter.get()) c->isFollowingPath = true;
    isFollowingVector = false;
}

void AstarAI::beginPathVector(const vk::Vec3& target) {
    // With no target transform, the repath in fixedUpdate falls back to targetPositionVector.
    targetPosition = nullptr;
    isFollowingWaypoints = false;
    targetPositionVector = target;
    vectorTargetTimer = 0.0f;
    if (vk::Seeker* s = seeker.get()) s->cancelCurrentPathRequest();
    requestPath(target, target);
    if (PlayerCharacter* c = playerCharacter.get()) c->isFollowingPath = true;
    isFollowingVector = true;
}

void AstarAI::onPathComplete(const vk::NavPathPtr& p) {
    vk::NavPathPtr claimed = p;
    if (!claimed->error) {
        path = std::move(claimed);
        // The index counts points of the old path, so it starts over with the new one.
        currentWaypoint = 0;
    } else {
        // Nowhere to go: stand still rather than run on along the old heading.
        stopBody(gravityObject.get());
        claimed.reset();
    }
}

void AstarAI::update() {
    if (!isFollowingVector) return;
    vectorTargetTimer += vk::Time::deltaTime();
    if (vectorTargetTimer < 0.4f) return;
    // The side-step is over: back to the chase.
    isFollowingVector = false;
    if (PlayerCharacter* c = playerCharacter.get()) {
        c->isAvoidingObstacle = false;
        c->isFollowingPlayer = false;
        c->followPlayer(false, true, false);
    }
}

void AstarAI::fixedUpdate() {
    LevelManager* m = manager.get();
    if (!isSetup || isDisabled || (m && m->isGameOver)) return;
    PlayerCharacter* c = playerCharacter.get();
    const vk::Vec3 pos = bodyPosition();

    vk::Transform* target = targetPosition.get();
    // An enemy reacting to an alert is no longer on patrol: taking the next
    // waypoint now would call off the chase before it begins.
    if (isFollowingWaypoints && target && c && !c->isFollowDelayed) {
        // The reach grows with speed: at 0.65 it is 0.3. A vehicle that cannot rotate gets 0.45,
        // and 0.9 if it is also following the player.
        float reach = (c->movementSpeed / 0.65f) * 0.3f;
        if (c->characterType == PlayerCharacter::CharacterTypes::VEHICLE)
            if (Vehicle* v = c->vehicle.get(); v && !v->canRotate) reach *= 1.5f;
        if (c->isFollowingPlayer) reach *= 2.0f;
        if (glm::distance(pos, target->position()) < reach) {
            followNextWaypoint();
            return;
        }
    }

    if (!path) return;

    vk::Seeker* s = seeker.get();
    const float now = vk::Time::time();
    // isDone keeps requests from piling up when an answer takes longer than repathRate. lastRepath
    // starts far in the past, so the first repath is due at once.
    if (lastRepath + repathRate < now && s && s->isDone()) {
        lastRepath = now;
        requestPath(pos, target ? target->position() : targetPositionVector);
    }

    const std::vector<vk::Vec3>& points = path->vectorPath;
    if (points.empty()) return;
    reachedEndOfPath = false;
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int32_t>(points.size())) currentWaypoint = 0;
    // Skips the points already close by. With points 0.2, 0.4 and 0.9 away and a limit of 0.5, the
    // index moves from 0 to 2. The last point is kept even when reached, so the index stays in
    // range.
    while (glm::distance(points[static_cast<size_t>(currentWaypoint)], pos) < nextWaypointDistance) {
        if (currentWaypoint + 1 < static_cast<int32_t>(points.size())) {
            ++currentWaypoint;
        } else {
            reachedEndOfPath = true;
            break;
        }
    }
    if (c) {
        c->pathPosition = points[static_cast<size_t>(currentWaypoint)];
        c->checkPathAngle();
    }
}

void AstarAI::followNextWaypoint() {
    // The old path is dropped before any check, so fixedUpdate hands out no more of its points,
    // even if no next waypoint is found.
    path.reset();
    PlayerCharacter* c = playerCharacter.get();
    if (!c) return;
    const int32_t count = static_cast<int32_t>(c->waypoints.size());
    if (count == 0) return;
    if (count == 1) {
        // A lone waypoint means the character parks there. movementPaused marks that as done, so a
        // second call changes nothing.
        if (c->movementPaused) return;
        GravityObject* body = gravityObject.get();
        if (body) body->setVelocity(0.0f, 0.0f, false, false, false, false);
        stopBody(body);
        c->isIdle = true;
        c->movementPaused = true;
        isFollowingWaypoints = false;
        if (body) body->ignoreVelocity = true;
        c->characterGasValue = 0.0f;
        if (c->characterType == PlayerCharacter::CharacterTypes::HUMAN)
            if (HumanAnimator* h = c->humanAnimator.get())
                if (vk::Animator* a = h->animator.get()) a->speed = 0.0f;
        return;
    }
    c->firstPath = false;
    int32_t next;
    if (c->randomizeRoute) {
        // Any other waypoint than the current one.
        next = vk::Random::range(0, count - 1);
        // Moving draws at or above the current index up by one leaves the current waypoint out:
        // with index 2, a draw of 1 stays 1 and a draw of 2 becomes 3.
        if (next >= c->waypointIndex) ++next;
    } else {
        next = c->waypointIndex + (c->reverseWaypoints ? -1 : 1);
    }
    // A route whose index ran past its end starts again rather than read outside it.
    if (next < 0) next = 0;
    if (next >= count) next = 0;
    c->waypointIndex = next;
    Waypoint* w = c->waypoints[static_cast<size_t>(next)].get();
    if (!w) return;
    c->followWaypoint(*w, false);
    // Aims straight at the waypoint until a new path supplies points.
    c->pathPosition = w->transform().position();
    c->checkWaypointIndex();
}

void AstarAI::onDisable() {
    if (vk::Seeker* s = seeker.get()) s->removeCallback();
}
