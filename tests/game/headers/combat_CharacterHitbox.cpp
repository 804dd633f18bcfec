#include "combat/CharacterHitbox.h"  // first and alone: the header must compile by itself
