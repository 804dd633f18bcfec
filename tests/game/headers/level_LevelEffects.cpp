#include "level/LevelEffects.h"  // first and alone: the header must compile by itself
