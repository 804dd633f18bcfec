#include "combat/HazardObject.h"  // first and alone: the header must compile by itself
