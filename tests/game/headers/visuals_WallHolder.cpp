#include "visuals/WallHolder.h"  // first and alone: the header must compile by itself
