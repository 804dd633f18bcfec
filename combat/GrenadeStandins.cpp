// Stand-in for the grenade's fuse until the grenades work lands.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/Grenade.h"
#include "platform/log.h"

STANDIN void Grenade::activate() { vk::log::debug("Grenade::activate stand-in"); }
