#include "planets/PlanetHitbox.h"  // first and alone: the header must compile by itself
