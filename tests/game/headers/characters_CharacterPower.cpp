#include "characters/CharacterPower.h"  // first and alone: the header must compile by itself
