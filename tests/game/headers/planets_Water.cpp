#include "planets/Water.h"  // first and alone: the header must compile by itself
