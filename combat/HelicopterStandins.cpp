// Stand-in for the helicopter's flight until the vehicle work.
#include "combat/Helicopter.h"
#include "platform/log.h"

void Helicopter::fly() { vk::log::debug("helicopter: fly is not built yet"); }
