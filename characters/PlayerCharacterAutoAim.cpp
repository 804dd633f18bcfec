// The player's auto-aim: with the setting or the power on, the character
// finds the nearest visible living enemy in weapon range (else a box marked
// as an aim target), keeps its aim on it and fires while the line is clear.
#include <cmath>

#include "characters/PlayerCharacterAim.h"
#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "planets/RayCaster.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "ui/UI_game.h"

namespace {

using character_aim::physicsPosition;
using character_aim::screenOffset;

// Wait between two searches while no target is held. With calls 0.016 s apart, the seventh brings
// the timer to 0.112 and starts a search.
constexpr float kSearchSeconds = 0.1f;
constexpr float kAimRadius = 0.15f;
constexpr float kNoneYet = 9999.0f;


// Gives 0 when the character holds no weapon. The search and the check that a target is still held
// both use this range.
float searchRange(const PlayerCharacter& c) {
    const Weapon* w = c.weapon.get();
    return (w ? w->weaponVisionRange : 0.0f) * GAMERULES::autoAimDistanceModifier;
}

// A parked vehicle waiting for the player is no enemy.
bool isEmptyVehicle(const PlayerCharacter& c) {
    if (c.characterType != PlayerCharacter::CharacterTypes::VEHICLE) return false;
    const Vehicle* v = c.vehicle.get();
    // A vehicle character whose Vehicle is gone counts as empty too, so it is not aimed at.
    return !v || !v->hasDriver;
}

}  // namespace

// Only picks a target and stores it; trackAutoAim does the turning and firing. An enemy already
// held ends the call at once, while a held box does not, so an enemy may take its place.
void PlayerCharacter::detectAutoAim() {
    LevelManager* m = manager.get();
    if (!m || (isAutoAiming && aimingForEnemy)) return;
    if (!GameManager::isAutoAim && !POWER_autoAim) return;
    if (!m->gameStarted) return;
    // In the tutorial the search runs up to step 1 and stops from step 2 on. Without a HUD there
    // is no step to read and it runs.
    if (m->isTutorial) {
        ::UI_game* hud = m->UI_game.get();
        if (hud && hud->tutorialStep > 1) return;
    }
    GravityObject* body = gravityObject.get();
    if (!body) return;

    const vk::Vec3 origin = physicsPosition(*this);
    const float range = searchRange(*this);
    vk::Camera* charCamera = tempCamera ? tempCamera.get() : m->camera.get();
    vk::Camera* mainCamera = m->camera.get();

    PlayerCharacter* chosen = nullptr;
    ObstacleHitbox* box = nullptr;
    float best = kNoneYet;
    for (vk::Collider* c : vk::Physics::overlapSphere(origin, range)) {
        vk::GameObject& obj = c->gameObject();
        if (CharacterHitbox* h = obj.getComponent<CharacterHitbox>()) {
            PlayerCharacter* other = h->playerCharacter.get();
            if (!other || other == this) continue;
            const vk::Vec3 at = physicsPosition(*other);
            const float d = glm::distance(origin, at);
            // These cheap tests come before the obstacle test, so an enemy farther than the best
            // so far costs no sweep. At an equal distance the later one wins.
            if (d > best || !other->isAlive || isEmptyVehicle(*other) || other->hitpoints <= 0.0f) continue;
            const vk::Vec2 off = screenOffset(charCamera, origin, at);
            // The distance counts as best only after this test, so a near enemy behind cover does
            // not shut out a farther one in the open.
            if (body->detectAimObstacle(off.x, off.y, at, false, 0.0f, kAimRadius)) continue;
            chosen = other;
            best = d;
            continue;
        }
        // Once an enemy is chosen, boxes no longer matter. Among boxes no distance is compared:
        // the last one with a clear line is kept.
        if (chosen) continue;
        ObstacleHitbox* o = obj.getComponent<ObstacleHitbox>();
        if (!o || o->isDestroyed || !o->willTriggerAim || o->autoAimTargetCD) continue;
        const vk::Vec3 at = o->transform().position();
        const vk::Vec2 off = screenOffset(mainCamera, origin, at);
        if (!body->detectAimObstacle(off.x, off.y, at, true, 0.0f, kAimRadius)) box = o;
    }

    if (chosen) {
        GravityObject* targetBody = chosen->gravityObject.get();
        autoAimTransform = targetBody ? targetBody->physicsTransform : vk::Ref<vk::Transform>(&chosen->transform());
        // aimingForEnemy tells trackAutoAim which of the two references to read, so it must be set
        // together with the matching one.
        autoAimCharacter = chosen;
        aimingForEnemy = true;
        isAutoAiming = true;
    } else if (box) {
        autoAimBox = box;
        aimingForEnemy = false;
        isAutoAiming = true;
    }
}

// Scales the offset so that the two parts add up to 1 in size: (3, -1) has s = 4 and becomes
// (0.75, -0.25).
void PlayerCharacter::setAutoAim(float xVal, float yVal, bool isTemp, float /*angleModifier*/) {
    GravityObject* body = gravityObject.get();
    const float s = std::abs(xVal) + std::abs(yVal);
    // Nothing to turn toward when the target sits on the player's own point.
    if (!body || !(s > 0.0f)) return;
    body->setAim(xVal / s, yVal / s, isTemp);
}

// Checks the held target again on each call, aims and fires if it still holds, and otherwise lets
// go of it. The search at the end runs only when nothing is held.
void PlayerCharacter::trackAutoAim() {
    LevelManager* level = manager.get();
    if (!level || !isPlayer) return;
    LevelManager& m = *level;
    if (!GameManager::isAutoAim && !POWER_autoAim) return;
    if (!m.gameStarted) return;
    GravityObject* body = gravityObject.get();
    if (!body) return;
    const vk::Vec3 origin = physicsPosition(*this);
    const float range = searchRange(*this);
    vk::Camera* mainCamera = m.camera.get();

    if (isAutoAiming && aimingForEnemy) {
        PlayerCharacter* target = autoAimCharacter.get();
        bool holds = target && target->isAlive;
        vk::Vec3 at{0.0f};
        vk::Vec2 off{0.0f};
        if (holds) {
            at = physicsPosition(*target);
            off = screenOffset(mainCamera, origin, at);
            holds = glm::distance(origin, at) <= range &&
                    !body->detectAimObstacle(off.x, off.y, at, false, 0.0f, kAimRadius);
        }
        if (holds) {
            setAutoAim(off.x, off.y, false, 0.0f);
            RayCaster* caster = body->rayCasterFree.get();
            // The aim follows the target on each call, but the shot waits until the caster reports
            // a character on the line.
            if (caster && caster->detectCharacter(origin, at, this, false, kAimRadius)) primaryAttack();
        } else {
            isAutoAiming = false;
            autoAimCharacter.reset();
            autoAimTransform.reset();
        }
    } else if (isAutoAiming) {
        ObstacleHitbox* box = autoAimBox.get();
        bool holds = box && !box->isDestroyed;
        vk::Vec3 at{0.0f};
        vk::Vec2 off{0.0f};
        if (holds) {
            at = box->transform().position();
            off = screenOffset(mainCamera, origin, at);
            holds = glm::distance(origin, at) <= range &&
                    !body->detectAimObstacle(off.x, off.y, at, true, 0.0f, kAimRadius);
        }
        if (holds) {
            setAutoAim(off.x, off.y, false, 0.0f);
            RayCaster* caster = body->rayCasterFree.get();
            // Here the caster must report no obstacle, the reverse of the enemy case. attackCD is
            // tested first, so no ray is cast during the cooldown.
            if (!attackCD && caster && !caster->detectObstacle(origin, at, true, nullptr, 0.05f, true, true)) {
                // The last hit breaks it: rest it and look elsewhere.
                const bool lastHit = box->hitpoints == 1.0f;
                primaryAttack();
                if (lastHit) {
                    box->beginAutoAimCD();
                    isAutoAiming = false;
                    autoAimBox.reset();
                }
            }
        } else {
            isAutoAiming = false;
            autoAimBox.reset();
        }
    }

    // Also reached in the call that has just dropped a target, so the wait for the next search
    // starts without losing a frame.
    if (!isAutoAiming) {
        autoAimTimer += vk::Time::deltaTime();
        if (autoAimTimer >= kSearchSeconds) {
            autoAimTimer = 0.0f;
            detectAutoAim();
        }
    }
}
