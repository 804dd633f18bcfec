#include "visuals/Rotate.h"  // first and alone: the header must compile by itself
