#include "visuals/Animation2D.h"  // first and alone: the header must compile by itself
