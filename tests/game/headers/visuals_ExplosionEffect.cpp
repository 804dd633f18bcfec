#include "visuals/ExplosionEffect.h"  // first and alone: the header must compile by itself
