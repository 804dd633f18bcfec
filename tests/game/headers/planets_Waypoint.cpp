#include "planets/Waypoint.h"  // first and alone: the header must compile by itself
