#include "level/ItemSpawner.h"  // first and alone: the header must compile by itself
