// The probes along a chain of points laid over the planet's curve: sphere
// casts from point to point decide whether the way to a target is blocked
// (by a wall, or by a character seen first) and which character lies that
// way.
#include "planets/RayCaster.h"

#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"

#include <optional>

#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

// Walks the chain leg by leg and stops at the first leg that settles the question. An obstacle
// with no rival means blocked, a rival with no obstacle means clear, and when both turn up the one
// nearer startPos wins. The rival is a box if lookForBox is set, otherwise a character other than
// playerCharacter. If no leg settles it, the answer is detectTarget.
bool RayCaster::detectObstacle(const vk::Vec3& startPos, const vk::Vec3& targetPos, bool ignoreCharacters,
                               PlayerCharacter* playerCharacter, float radius, bool lookForBox, bool detectTarget) {
    vk::Vec3 caster = transform().position();
    float d = glm::distance(caster, targetPos);
    std::vector<vk::Vec3> chain;
    size_t i = 0;
    // Keeps the points no farther from the caster than the target. The scan stops at the first one
    // beyond, so it relies on points being ordered by distance; empty references are passed over.
    for (; i < points.size(); ++i) {
        vk::Transform* p = points[i].get();
        if (!p) continue;
        if (glm::distance(caster, p->position()) > d) break;
        chain.push_back(p->position());
    }
    // Adds one point past the target so that the last leg reaches over it: with points at
    // distances 2, 4, 6 and 8 and a target at 5, the chain is 2, 4, 6.
    for (; i < points.size(); ++i) {
        if (vk::Transform* p = points[i].get()) {
            chain.push_back(p->position());
            break;
        }
    }

    auto nearer = [&](const vk::Vec3& a, const vk::Vec3& b) {
        return glm::distance(startPos, a) < glm::distance(startPos, b);
    };
    std::optional<vk::Vec3> seen, box, blocked;
    for (size_t s = 0; s + 1 < chain.size(); ++s) {
        vk::Vec3 from = chain[s], to = chain[s + 1];
        float length = glm::distance(from, to);
        // Two points in the same place give no direction, and the division below would be by zero.
        if (length <= 0.0f) continue;
        for (const vk::RaycastHit& hit : vk::Physics::sphereCastAll(from, radius, (to - from) / length, length + 0.05f)) {
            vk::GameObject& g = hit.collider->gameObject();
            if (!ignoreCharacters && !seen) {
                CharacterHitbox* h = g.getComponent<CharacterHitbox>();
                if (h && h->playerCharacter.get() != playerCharacter) seen = hit.point;
            }
            // Right in front of the caster an obstacle never counts: the shot starts past it.
            if (s == 0 || blocked) continue;
            ObstacleHitbox* o = g.getComponent<ObstacleHitbox>();
            if (!o) continue;
            // A box that triggers aiming is kept as a goal here and so is never counted as the
            // thing in the way.
            if (lookForBox && o->willTriggerAim) {
                if (!box) box = hit.point;
            } else if (!o->isDestructable && !o->isMainObjective) {
                blocked = hit.point;
            }
        }
        std::optional<vk::Vec3>& rival = lookForBox ? box : seen;
        if (blocked && !rival) return true;
        if (rival && !blocked) return false;
        if (blocked && rival) return nearer(*blocked, *rival);
    }
    return detectTarget;
}

namespace {

// The character a hit collider belongs to: through its character hitbox, or
// through the body (ball) that carries one.
PlayerCharacter* characterOf(vk::GameObject& g) {
    // A character hitbox decides alone: if its reference is empty the answer is null, and the
    // routes below are not tried.
    if (CharacterHitbox* h = g.getComponent<CharacterHitbox>()) return h->playerCharacter.get();
    if (GravityHitbox* b = g.getComponent<GravityHitbox>())
        if (GravityObject* body = b->gravityObject.get())
            if (PlayerCharacter* c = body->getComponent<PlayerCharacter>()) return c;
    return g.getComponentInParent<PlayerCharacter>();
}

}  // namespace

// Returns the first character met along the chain other than currentCharacter, but only if its
// isPlayer equals detectPlayer and no obstacle lies nearer to startPos; otherwise null.
PlayerCharacter* RayCaster::detectCharacter(const vk::Vec3& startPos, const vk::Vec3& targetPos,
                                            PlayerCharacter* currentCharacter, bool detectPlayer, float radius) {
    vk::Vec3 caster = transform().position();
    float d = glm::distance(caster, targetPos);
    std::vector<vk::Vec3> chain;
    // The extra point, when set, goes in front of the others and becomes the start of the first
    // leg, whatever its distance.
    if (vk::Transform* e = extraPoint.get()) chain.push_back(e->position());
    size_t i = 0;
    for (; i < points.size(); ++i) {
        vk::Transform* p = points[i].get();
        if (!p) continue;
        if (glm::distance(caster, p->position()) > d + 0.1f) break;
        chain.push_back(p->position());
    }
    for (; i < points.size(); ++i) {
        if (vk::Transform* p = points[i].get()) {
            chain.push_back(p->position());
            break;
        }
    }

    PlayerCharacter* found = nullptr;
    std::optional<vk::Vec3> foundAt, blocked;
    for (size_t s = 0; s + 1 < chain.size(); ++s) {
        vk::Vec3 from = chain[s], to = chain[s + 1];
        float length = glm::distance(from, to);
        if (length <= 0.0f) continue;
        for (const vk::RaycastHit& hit : vk::Physics::sphereCastAll(from, radius, (to - from) / length, length + 0.05f)) {
            vk::GameObject& g = hit.collider->gameObject();
            if (!found) {
                PlayerCharacter* c = characterOf(g);
                if (c && c != currentCharacter) {
                    found = c;
                    foundAt = hit.point;
                }
            }
            // The first three legs start inside the caster's own cover.
            if (s < 3 || blocked) continue;
            ObstacleHitbox* o = g.getComponent<ObstacleHitbox>();
            if (o && !o->isDestructable && !o->isMainObjective) blocked = hit.point;
        }
        // foundAt is set together with found, so it can be read whenever found is not null. An
        // obstacle from an earlier leg ends the search there, so both hits compared here come from
        // the same leg.
        if (blocked && (!found || glm::distance(startPos, *blocked) < glm::distance(startPos, *foundAt))) return nullptr;
        // The first character seen hides any behind it.
        if (found) return found->isPlayer == detectPlayer ? found : nullptr;
    }
    return nullptr;
}
