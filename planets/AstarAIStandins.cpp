// Stand-in for the path follower until the navigation work: set up, it
// follows nothing.
#include "planets/AstarAI.h"

void AstarAI::Setup() { isSetup = true; }
