// Stand-in for steering a vehicle's wheels until the vehicle work lands.
#include "combat/Vehicle.h"

#include "platform/log.h"

void Vehicle::turnWheels(float value, float speed) { vk::log::debug("turnWheels stand-in: {} {}", value, speed); }
