// Stand-ins for the character's damage, enemy behaviour,
// powers and engine sound until their own work lands: each keeps its own
// flags tidy (a reset resets, a stop stops) and otherwise only logs at debug
// level, so that the set-up and the frame update can call them today.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "planets/GravityObject.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"

namespace {

void later(const char* what) { vk::log::debug("character: {} is not built yet", what); }

}  // namespace

// Damage and death.
// A hit takes its damage off the hit points and nothing more happens (no
// death, blood, sounds or score).
void PlayerCharacter::damagePlayer(float damage, bool instantKill, bool /*isExplosion*/, bool /*showBlood*/,
                                   float /*bulletLifeTime*/, bool playerAttacker, bool /*showSplat*/, Bullet* /*bullet*/) {
    vk::log::debug("damagePlayer stand-in: {} damage{}{}", damage, instantKill ? ", instant kill" : "",
                   playerAttacker ? ", by the player" : "");
    if (!isAlive) return;
    hitpoints = instantKill ? 0.0f : std::max(0.0f, hitpoints - damage);
}
void PlayerCharacter::damagePlayerDelayed(float) { later("damagePlayerDelayed"); }
void PlayerCharacter::killCharacter(bool) { later("killCharacter"); }
__attribute__((weak)) void PlayerCharacter::freeze() { later("freeze"); }
void PlayerCharacter::unFreeze() {
    isFrozen = false;
    freezeTimer = 0.0f;
}
void PlayerCharacter::beginDodgeDOT() { later("beginDodgeDOT"); }
void PlayerCharacter::doDamageOverTime(float) { later("doDamageOverTime"); }
void PlayerCharacter::setInvincible(bool value, bool) { POWER_invincible = value; }
void PlayerCharacter::stopPowers() { later("stopPowers"); }

// Enemy behaviour.
void PlayerCharacter::followPlayer(bool, bool, bool) { later("followPlayer"); }
void PlayerCharacter::followDelayed() { later("followDelayed"); }
void PlayerCharacter::beginFollowTarget(vk::GameObject&) { later("beginFollowTarget"); }
void PlayerCharacter::followWaypoint(Waypoint&, bool) { later("followWaypoint"); }
void PlayerCharacter::followNextWaypoint(bool) { later("followNextWaypoint"); }
void PlayerCharacter::followClosestWaypoint() { later("followClosestWaypoint"); }
Waypoint* PlayerCharacter::getClosestWaypoint() const { return nullptr; }
void PlayerCharacter::checkWaypointIndex() { later("checkWaypointIndex"); }
void PlayerCharacter::startWaypoint() { waypointPending = false; }
void PlayerCharacter::stopMovement(bool, bool forceStop) {
    if (movementPaused && !forceStop) return;
    if (GravityObject* body = gravityObject.get()) {
        body->setVelocity(0.0f, 0.0f, false, true, false, false);
        if (vk::Rigidbody* rb = body->rb.get()) {
            rb->setAngularVelocity({0.0f, 0.0f, 0.0f});
            rb->setVelocity({0.0f, 0.0f, 0.0f});
        }
        body->ignoreVelocity = true;
    }
    isIdle = true;
    movementPaused = true;
    characterGasValue = 0.0f;
}
void PlayerCharacter::resumeMovement() {
    movementPaused = false;
    isIdle = false;
    if (GravityObject* body = gravityObject.get()) body->ignoreVelocity = false;
}
void PlayerCharacter::setAiRotation(const vk::Vec3&) { later("setAiRotation"); }
__attribute__((weak)) bool PlayerCharacter::obstacleInFront(const vk::Vec3&, float, float, bool) { return false; }
bool PlayerCharacter::enemyInFront(bool) { return false; }
bool PlayerCharacter::checkForHazard() { return false; }
void PlayerCharacter::checkPathAngle() { later("checkPathAngle"); }
void PlayerCharacter::resetIgnoreFollowDistance() { ignoreFollowDistance = false; }
void PlayerCharacter::resetEnemyAim() { aimResetPending = false; }

// Arcade powers and item effects.
void PlayerCharacter::activateItem(ItemEnums::ItemType itemType, int32_t) {
    if (itemType != ItemEnums::ItemType::NONE) later("activateItem");
}
void PlayerCharacter::activateArcadePower(ItemEnums::ArcadePowerType) { later("activateArcadePower"); }
void PlayerCharacter::beginArcadePower(ItemEnums::ArcadePowerType, float) { later("beginArcadePower"); }
void PlayerCharacter::endArcadePower(CharacterPower&, bool) { later("endArcadePower"); }
void PlayerCharacter::resetArcadePower(ItemEnums::ArcadePowerType) { later("resetArcadePower"); }
void PlayerCharacter::increaseHealth(float) { later("increaseHealth"); }

// Driving and engine sound.
void PlayerCharacter::enterVehicle(bool) { later("enterVehicle"); }
void PlayerCharacter::exitVehicle(bool) { later("exitVehicle"); }
void PlayerCharacter::revEngine() { engineRevving = true; }
void PlayerCharacter::stopRevEngine(bool) { engineRevving = false; }
void PlayerCharacter::updateRev() {}
void PlayerCharacter::resetGear(bool, float) { currentGear = 0; }
void PlayerCharacter::playIdleSound(bool, float) { engineIdle = true; }
void PlayerCharacter::stopIdleSound(float) { engineIdle = false; }
void PlayerCharacter::playEngineSound(float) { engineRevvingSound = true; }
void PlayerCharacter::stopEngineSound(float, bool) { engineRevvingSound = false; }
void PlayerCharacter::stopEngineDelayed() { engineRevvingSound = false; }
void PlayerCharacter::resumeIdleEngine() { engineIdle = true; }
void PlayerCharacter::muteEngine() { engineMuted = true; }
void PlayerCharacter::stopPowerSound(float) {}
