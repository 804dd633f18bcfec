#include "characters/CharacterPowerEffects.h"  // first and alone: the header must compile by itself
