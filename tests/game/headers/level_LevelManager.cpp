#include "level/LevelManager.h"  // first and alone: the header must compile by itself
