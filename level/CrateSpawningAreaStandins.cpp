// Stand-ins for the crate area's player presence until the crates work
// lands: the area only remembers whether the player stands in it.
#include "level/CrateSpawningArea.h"

void CrateSpawningArea::playerEnter() { playerEntered = true; }
void CrateSpawningArea::playerExit() { playerEntered = false; }
