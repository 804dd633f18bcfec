#include "level/ArcadeVariables.h"  // first and alone: the header must compile by itself
