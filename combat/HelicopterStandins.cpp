// Stand-in for the helicopter's flight until the vehicle work lands.
#include "combat/Helicopter.h"

#include "platform/log.h"

void Helicopter::fly() { vk::log::debug("Helicopter::fly stand-in"); }
