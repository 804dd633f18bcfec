#include "visuals/AnimateRotate.h"  // first and alone: the header must compile by itself
