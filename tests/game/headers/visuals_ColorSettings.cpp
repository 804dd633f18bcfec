#include "visuals/ColorSettings.h"  // first and alone: the header must compile by itself
