// The upgrades panel arrives with the upgrades work.
#include "platform/log.h"
#include "ui/UpgradesPanel.h"

void UpgradesPanel::setup() { vk::log::debug("upgrades panel stand-in: setup"); }
