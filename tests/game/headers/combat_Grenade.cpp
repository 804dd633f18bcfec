#include "combat/Grenade.h"  // first and alone: the header must compile by itself
