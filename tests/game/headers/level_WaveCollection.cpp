#include "level/WaveCollection.h"  // first and alone: the header must compile by itself
