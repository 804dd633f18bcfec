#include "level/CrateSpawningArea.h"  // first and alone: the header must compile by itself
