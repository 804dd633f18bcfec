// The victory screen's objective boxes and stars arrive with the results
// work; the HUD only needs the screen to exist, hide and fade in.
#include "platform/log.h"
#include "ui/VictoryScreen.h"

void VictoryScreen::update() {}

void VictoryScreen::init() { vk::log::debug("victory screen stand-in: init"); }

void VictoryScreen::setup(float, float, float, float, const std::vector<int>&) {
    vk::log::debug("victory screen stand-in: setup");
}
