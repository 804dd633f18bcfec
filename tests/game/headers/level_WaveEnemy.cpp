#include "level/WaveEnemy.h"  // first and alone: the header must compile by itself
