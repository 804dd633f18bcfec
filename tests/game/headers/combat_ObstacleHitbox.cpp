#include "combat/ObstacleHitbox.h"  // first and alone: the header must compile by itself
