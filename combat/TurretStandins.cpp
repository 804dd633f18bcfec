// Stand-ins for the turret's smoke and death effect until the vehicle work.
#include "combat/Turret.h"
#include "platform/log.h"

void Turret::updateDamageStatus() {}

void Turret::explode() { vk::log::debug("turret: explode is not built yet"); }
