#include "combat/HelicopterHitbox.h"  // first and alone: the header must compile by itself
