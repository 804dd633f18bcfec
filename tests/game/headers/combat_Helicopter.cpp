#include "combat/Helicopter.h"  // first and alone: the header must compile by itself
