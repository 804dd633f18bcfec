#include "combat/DestroyObjects.h"  // first and alone: the header must compile by itself
