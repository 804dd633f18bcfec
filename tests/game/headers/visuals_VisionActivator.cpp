#include "visuals/VisionActivator.h"  // first and alone: the header must compile by itself
