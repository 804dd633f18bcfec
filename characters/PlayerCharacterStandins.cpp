// Stand-ins for the character's driving and engine sound until their own
// work lands: each keeps its own
// flags tidy (a reset resets, a stop stops) and otherwise only logs at debug
// level, so that the set-up and the frame update can call them today.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "platform/log.h"

namespace {

void later(const char* what) { vk::log::debug("character: {} is not built yet", what); }

}  // namespace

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
