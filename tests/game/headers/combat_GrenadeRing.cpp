#include "combat/GrenadeRing.h"  // first and alone: the header must compile by itself
