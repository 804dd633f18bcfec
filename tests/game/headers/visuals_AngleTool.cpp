#include "visuals/AngleTool.h"  // first and alone: the header must compile by itself
