// Stand-ins for the machine part of a vehicle until the vehicle work: it
// only remembers whether someone drives it.
#include "combat/Vehicle.h"
#include "platform/log.h"

void Vehicle::setup(PlayerCharacter& /*character*/) { vk::log::debug("vehicle: setup is not built yet"); }

void Vehicle::setDriver(bool driver) { hasDriver = driver; }

void Vehicle::turnWheels(float /*value*/, float /*speed*/) {}
