#include "combat/Weapon.h"  // first and alone: the header must compile by itself
