#include "visuals/Radar.h"  // first and alone: the header must compile by itself
