#include "combat/GrenadeHitbox.h"  // first and alone: the header must compile by itself
