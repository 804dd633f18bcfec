// Drops come with the items work; until then a spawner keeps its preset drop.
#include "level/ItemSpawner.h"

void ItemSpawner::setup() {}
