#include "combat/Item.h"  // first and alone: the header must compile by itself
