#include "planets/AlignWithSurface.h"  // first and alone: the header must compile by itself
