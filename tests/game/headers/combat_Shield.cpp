#include "combat/Shield.h"  // first and alone: the header must compile by itself
