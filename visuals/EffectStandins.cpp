// Stand-in for an effect's set-up until the effects work.
#include "visuals/Effect.h"

void Effect::setup() { isSetup = true; }
