#include "combat/HumanWeaponHolder.h"  // first and alone: the header must compile by itself
