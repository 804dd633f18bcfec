// Stand-in for hiding the grenade in hand until the weapons work lands.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/HumanWeaponHolder.h"

STANDIN void HumanWeaponHolder::hideGrenade(float) {}
