#include "characters/Character.h"  // first and alone: the header must compile by itself
