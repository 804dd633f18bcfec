#include "combat/ItemHitbox.h"  // first and alone: the header must compile by itself
