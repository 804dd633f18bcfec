#include "combat/Mine.h"  // first and alone: the header must compile by itself
