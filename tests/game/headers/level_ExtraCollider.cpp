#include "level/ExtraCollider.h"  // first and alone: the header must compile by itself
