#include "characters/PlayerStats.h"  // first and alone: the header must compile by itself
