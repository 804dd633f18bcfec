// Path finding comes with the navigation work; until then the graph is
// marked ready and never refreshed.
#include "planets/AstarSystem.h"

void AstarSystem::setup() { isSetup = true; }
void AstarSystem::refreshNodes(float /*delay*/) {}
