#include "combat/GunPart.h"  // first and alone: the header must compile by itself
