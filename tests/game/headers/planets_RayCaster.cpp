#include "planets/RayCaster.h"  // first and alone: the header must compile by itself
