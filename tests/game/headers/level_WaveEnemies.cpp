#include "level/WaveEnemies.h"  // first and alone: the header must compile by itself
