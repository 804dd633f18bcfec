#include "combat/ShieldHitbox.h"  // first and alone: the header must compile by itself
