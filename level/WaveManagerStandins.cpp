// Waves come with the waves work; until then the table is never started.
#include "level/WaveManager.h"

void WaveManager::setup() { isActive = false; }
