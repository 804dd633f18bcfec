// Stand-ins for the character's attacks, auto-aim,
// powers and engine sound until their own work lands: each keeps its own
// flags tidy (a reset resets, a stop stops) and otherwise only logs at debug
// level, so that the set-up and the frame update can call them today.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "platform/log.h"

namespace {

void later(const char* what) { vk::log::debug("character: {} is not built yet", what); }

}  // namespace

// Attacks and abilities.
void PlayerCharacter::primaryAttack() { later("primaryAttack"); }
void PlayerCharacter::attack(bool, vk::GameObject*, bool, bool) { later("attack"); }
void PlayerCharacter::attackMeleeDelayed(bool) { later("attackMeleeDelayed"); }
void PlayerCharacter::secondaryAttack() { later("secondaryAttack"); }
void PlayerCharacter::extraAttack() { later("extraAttack"); }
void PlayerCharacter::throwGrenade() { later("throwGrenade"); }
void PlayerCharacter::throwGrenadeDelayed() { later("throwGrenadeDelayed"); }
void PlayerCharacter::dodge() { later("dodge"); }
void PlayerCharacter::dodgeDelayed() { later("dodgeDelayed"); }
void PlayerCharacter::resetDodge() {
    isDodging = false;
    dodgeTimer = 0.0f;
}
void PlayerCharacter::accelerateBoost(float, bool) { later("accelerateBoost"); }
void PlayerCharacter::ignoreObstacles(float, const std::vector<vk::Ref<vk::Collider>>*) { later("ignoreObstacles"); }
void PlayerCharacter::resetIgnoreObstacles() {
    isIgnoringObstacles = false;
    ignoreObstaclesTimer = 0.0f;
}
void PlayerCharacter::activateVision() { later("activateVision"); }
void PlayerCharacter::resetVision() {
    visionActive = false;
    visionTimer = 0.0f;
}
void PlayerCharacter::fireNuke() { later("fireNuke"); }
void PlayerCharacter::fireBigBullet() { later("fireBigBullet"); }
void PlayerCharacter::useFrostNova() { later("useFrostNova"); }
void PlayerCharacter::toggleWeapon() { later("toggleWeapon"); }
void PlayerCharacter::resetSecondaryCD(bool) {
    secondaryCD = false;
    secondaryCDTimer = 0.0f;
}
void PlayerCharacter::resetExtraCD(bool) {
    extraCD = false;
    extraCDTimer = 0.0f;
}
void PlayerCharacter::resetAllCD(bool firstSetup) {
    resetAttackCD();
    resetSecondaryCD(firstSetup);
    resetExtraCD(firstSetup);
}
void PlayerCharacter::resetAbilitesCD() {
    resetSecondaryCD(false);
    resetExtraCD(false);
}
void PlayerCharacter::resetAttackCD() {
    attackCD = false;
    attackTimer = 0.0f;
}
void PlayerCharacter::jump() { later("jump"); }
void PlayerCharacter::resetJump() { jumpCD = false; }
void PlayerCharacter::delayKnockback() { knockback = false; }


// Auto-aim.
void PlayerCharacter::detectAutoAim() { later("detectAutoAim"); }
void PlayerCharacter::setAutoAim(float, float, bool, float) { later("setAutoAim"); }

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
