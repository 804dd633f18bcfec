#include "combat/DeathHitbox.h"  // first and alone: the header must compile by itself
