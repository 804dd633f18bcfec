// Guard towers watch with the objectives work; until then they stand idle.
#include "level/GuardTower.h"

void GuardTower::setup() {}
