#include "combat/Vehicle.h"  // first and alone: the header must compile by itself
