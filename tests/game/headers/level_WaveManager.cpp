#include "level/WaveManager.h"  // first and alone: the header must compile by itself
