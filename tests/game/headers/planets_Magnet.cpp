#include "planets/Magnet.h"  // first and alone: the header must compile by itself
