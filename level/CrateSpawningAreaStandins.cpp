// Crates are called in with the items work; until then an area only keeps
// whether the player stands in it.
#include "level/CrateSpawningArea.h"

void CrateSpawningArea::playerEnter() { playerEntered = true; }
void CrateSpawningArea::playerExit() { playerEntered = false; }
void CrateSpawningArea::enableProgress() {}
void CrateSpawningArea::resetProgress() {}
