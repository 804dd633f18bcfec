#include "level/GuardTower.h"  // first and alone: the header must compile by itself
