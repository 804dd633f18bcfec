#include "visuals/ColorSettings.h"

// The ground circles are drawn over the planet: a marked enemy's circle
// stands out at 0.8, an ordinary one stays faint at 0.4.
void ColorSettings::setup() {
    for (vk::Color* c : {&COLOR_RED, &COLOR_GREEN, &COLOR_BLUE, &COLOR_FROZEN}) c->a = kMarkedAlpha;
    COLOR_DEFAULT.a = kDefaultAlpha;
}
