#include "visuals/DistanceActivator.h"  // first and alone: the header must compile by itself
