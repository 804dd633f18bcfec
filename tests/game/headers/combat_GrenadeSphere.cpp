#include "combat/GrenadeSphere.h"  // first and alone: the header must compile by itself
