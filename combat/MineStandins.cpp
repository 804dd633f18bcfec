// Stand-in for setting off a mine until the grenades and mines work lands.
#include "combat/Mine.h"

#include "platform/log.h"

void Mine::triggerMine() { vk::log::debug("triggerMine stand-in"); }
void Mine::explodeMine() { vk::log::debug("explodeMine stand-in"); }
