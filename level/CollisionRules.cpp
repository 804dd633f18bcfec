/*
 * Decides which collider pairs physics ignores for a body, and answers line-of-sight questions by
 * sweeping a sphere between two points. The pair rules go through setIgnored, which drops null and
 * self pairs, so their lists may hold gaps. The line checks share one sweep and differ in which
 * hits they count. Separate helpers pick the nearest position and place or turn things on a round
 * planet. Nothing is kept here between calls: ignored pairs and trigger flags live on the physics
 * side.
 */
#include "level/CollisionRules.h"

#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "platform/core/gameobject.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace collisionRules {

namespace {

// The sweep from start to target, or nothing when the two points coincide
// (there is no direction to sweep in, and nothing can lie between them).
bool sweep(const vk::Vec3& start, const vk::Vec3& target, float radius, std::vector<vk::RaycastHit>& hits,
           float& distance) {
    vk::Vec3 delta = target - start;
    distance = glm::length(delta);
    // The negated test also refuses a NaN length, before the division below uses it.
    if (!(distance > 0.0f)) return false;
    hits = vk::Physics::sphereCastAll(start, radius, delta / distance, distance);
    return true;
}

ObstacleHitbox* obstacleOf(const vk::RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject().getComponent<ObstacleHitbox>() : nullptr;
}

}  // namespace

void setIgnored(vk::Collider* a, vk::Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    vk::Physics::ignoreCollision(*a, *b, ignore);
}

void registerBody(const BodyColliders& body, const std::vector<BodyColliders>& registered,
                  const std::vector<vk::Collider*>& obstacles, const std::vector<vk::Collider*>& levelExtras,
                  bool isDisposed) {
    // An air body ignores obstacles with all its colliders, whatever its own flags say. For other
    // bodies ignoreObstaclesChildren counts only together with ignoreObstacles, because the extra
    // colliders are handled inside the io branch.
    bool io = body.ignoreObstacles || body.isAir;
    bool ioc = body.ignoreObstaclesChildren || body.isAir;
    if (!body.hasCharacter)
        for (vk::Collider* c : levelExtras) setIgnored(c, body.gravityCollider, true);
    // Extra colliders are ignored both ways round, new against registered and registered against
    // new, so the order in which two bodies arrive does not matter for them. These calls add
    // ignored pairs and lift none.
    for (const BodyColliders& r : registered) {
        for (vk::Collider* c : r.extraColliders) setIgnored(c, body.gravityCollider, true);
        for (vk::Collider* c : body.extraColliders) setIgnored(c, r.gravityCollider, true);
        // A flag on either body is enough to part the two. A disposed body is parted from every
        // registered one, flags or not.
        if (isDisposed || body.ignoreOtherGravityObjects || r.ignoreOtherGravityObjects)
            setIgnored(r.gravityCollider, body.gravityCollider, true);
    }
    if (io) {
        for (vk::Collider* o : obstacles) {
            setIgnored(o, body.gravityCollider, true);
            if (ioc)
                for (vk::Collider* c : body.extraColliders) setIgnored(o, c, true);
        }
    }
}

void ignoreAgainstBodies(vk::Collider& c, const std::vector<BodyColliders>& registered) {
    for (const BodyColliders& r : registered) setIgnored(&c, r.gravityCollider, true);
}

void ignorePlayers(bool ignore, const BodyColliders& body, const std::vector<BodyColliders>& registered) {
    for (const BodyColliders& r : registered) {
        // A dead character's pair is left as it stands, both when ignoring and when allowing
        // again.
        if (!r.hasCharacter || !r.isAlive || r.character == body.character) continue;
        setIgnored(r.gravityCollider, body.gravityCollider, ignore);
    }
}

void ignoreObstacles(bool ignore, const BodyColliders& body, const std::vector<vk::Collider*>& obstacles) {
    for (vk::Collider* o : obstacles) {
        setIgnored(o, body.gravityCollider, ignore);
        for (vk::Collider* c : body.extraColliders) setIgnored(o, c, ignore);
    }
}

void ignoreObstacleTriggers(const BodyColliders& body, const std::vector<vk::Collider*>& obstacles) {
    for (vk::Collider* o : obstacles) {
        // The trigger flag is read at this call only; a later setObstacleTriggers neither adds nor
        // lifts pairs made here.
        if (!o || !o->isTrigger()) continue;
        setIgnored(o, body.gravityCollider, true);
        for (vk::Collider* c : body.extraColliders) setIgnored(o, c, true);
    }
}

void setObstacleTriggers(const std::vector<vk::Collider*>& obstacles, bool isTrigger) {
    for (vk::Collider* o : obstacles) {
        if (!o) continue;
        const ObstacleHitbox* h = o->gameObject().getComponent<ObstacleHitbox>();
        if (h && h->isDestructable && !h->isExplodable && !h->isMainObjective) o->setIsTrigger(isTrigger);
    }
}

bool obstacleBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, float radius, bool ignoreObstacles,
                           bool visionCheck, const ObstacleHitbox* hitBox, bool ignoreDestructables) {
    if (ignoreObstacles) return false;
    std::vector<vk::RaycastHit> hits;
    float d = 0.0f;
    if (!sweep(start, target, radius, hits, d)) return false;
    // Nearness is the straight distance from start to the contact point. With the target 5 away, a
    // contact at 4.8 blocks, while one at 5.2, which the sphere's radius can reach beyond the
    // target, does not.
    for (const vk::RaycastHit& hit : hits) {
        const ObstacleHitbox* h = obstacleOf(hit);
        if (!h || h == hitBox) continue;
        if (visionCheck && !h->blockVision) continue;
        if (ignoreDestructables && h->isDestructable) continue;
        // Strictly nearer: an obstacle touched right at the target does not stand between.
        if (glm::length(hit.point - start) < d) return true;
    }
    return false;
}

bool gameObjectBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, const vk::Object* character,
                             const std::function<bool(vk::GameObject&)>& isOtherBody) {
    std::vector<vk::RaycastHit> hits;
    float d = 0.0f;
    if (!sweep(start, target, 0.1f, hits, d)) return false;
    for (const vk::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        vk::GameObject& obj = hit.collider->gameObject();
        // There is no distance test here, unlike in obstacleBetweenPoints, so an obstacle touched
        // right at the target counts too.
        if (obj.getComponent<ObstacleHitbox>()) return true;
        if (isOtherBody && isOtherBody(obj)) return true;
        // Compared by identity: the hitbox's character is never touched here.
        if (auto* ch = obj.getComponent<CharacterHitbox>();
            ch && vk::Object::resolve(ch->playerCharacter.id()) != character)
            return true;
    }
    return false;
}

std::vector<vk::Collider*> obstaclesBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, float radius) {
    std::vector<vk::Collider*> out;
    std::vector<vk::RaycastHit> hits;
    float d = 0.0f;
    if (!sweep(start, target, radius, hits, d)) return out;
    for (const vk::RaycastHit& hit : hits)
        if (obstacleOf(hit)) out.push_back(hit.collider);
    return out;
}

size_t closestIndex(const std::vector<vk::Vec3>& positions, const vk::Vec3& pos) {
    size_t best = npos;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < positions.size(); ++i) {
        float d = glm::length(positions[i] - pos);
        // While best is npos any position is taken, so bestDistance needs no huge starting value.
        // Distances 4, 2, 2 give index 1, because an equal distance does not replace the best.
        if (best == npos || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

vk::Vec3 surfacePoint(const vk::Vec3& planetCentre, const vk::Vec3& target, float radius,
                      const vk::Vec3& fallbackUp) {
    vk::Vec3 dir = target - planetCentre;
    // A target at the very centre has no line to follow; without this it would land on NaN.
    if (!(glm::length(dir) > 1e-6f)) dir = fallbackUp;
    // With the centre at the origin, radius 10 and a target at (0, 3, 4), the direction is (0,
    // 0.6, 0.8) and the result (0, 6, 8).
    return planetCentre + vk::math::normalizeSafe(dir) * radius;
}

vk::Quat lookAtPlanetRotation(const vk::Vec3& target, const vk::Vec3& targetUp, const vk::Vec3& planetCentre) {
    // The look rotation faces forward at the centre. The right-hand factor acts first and tips
    // local up onto backward, so up ends pointing away from the centre; swapping the factors would
    // break this.
    return vk::math::lookRotation(planetCentre - target, targetUp) * vk::math::euler(-90.0f, 0.0f, 0.0f);
}

// Extents are half sizes, so bounds 20 units high give 10.
float halfHeight(const vk::Collider& c) { return c.bounds().extents.y; }

}  // namespace collisionRules
