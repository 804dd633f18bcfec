#include "characters/PlayerCharacter.h"  // first and alone: the header must compile by itself
