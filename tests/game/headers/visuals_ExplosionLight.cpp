#include "visuals/ExplosionLight.h"  // first and alone: the header must compile by itself
