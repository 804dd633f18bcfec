#include "visuals/TrailSystem.h"  // first and alone: the header must compile by itself
