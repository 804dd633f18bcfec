#include "combat/Turret.h"  // first and alone: the header must compile by itself
