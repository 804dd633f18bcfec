#include "planets/GravityHitbox.h"  // first and alone: the header must compile by itself
