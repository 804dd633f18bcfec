// Stand-in for the power effects until the powers work: nothing plays yet,
// so there is nothing to stop.
#include "characters/CharacterPowerEffects.h"

void CharacterPowerEffects::resetEffects() {}
