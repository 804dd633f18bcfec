// Effects play with the effects work; until then they are left as placed.
#include "visuals/Effect.h"

void Effect::setup() { isSetup = true; }
void Effect::PlayEffects() {}
void Effect::StopEffects() {}
void Effect::blinkEffects() {}
void Effect::speedUp() {}
void Effect::resetSpeed() {}
