#include "visuals/Effect.h"  // first and alone: the header must compile by itself
