// Stand-in for the spinning barrel until the weapons work lands.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/GunPart.h"

STANDIN void GunPart::beginFire() {}
