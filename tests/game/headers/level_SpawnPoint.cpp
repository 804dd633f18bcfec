#include "level/SpawnPoint.h"  // first and alone: the header must compile by itself
