#include "characters/Player.h"  // first and alone: the header must compile by itself
