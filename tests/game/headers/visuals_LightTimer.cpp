#include "visuals/LightTimer.h"  // first and alone: the header must compile by itself
