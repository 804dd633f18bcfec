#include "combat/PowerItem.h"  // first and alone: the header must compile by itself
