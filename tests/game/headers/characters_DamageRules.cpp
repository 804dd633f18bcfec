#include "characters/DamageRules.h"  // first and alone: the header must compile by itself
