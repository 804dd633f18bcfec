#include "characters/Movement.h"  // first and alone: the header must compile by itself
