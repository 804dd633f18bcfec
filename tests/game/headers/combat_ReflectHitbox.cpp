#include "combat/ReflectHitbox.h"  // first and alone: the header must compile by itself
