// Registers every scene and object template the game builds by name.
#pragma once

void registerContent();
