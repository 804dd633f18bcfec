#include "visuals/MaterialSettings.h"  // first and alone: the header must compile by itself
