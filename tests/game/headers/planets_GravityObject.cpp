#include "planets/GravityObject.h"  // first and alone: the header must compile by itself
