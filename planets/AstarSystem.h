// The level's navigation graph over the planet surfaces. For now it carries
// what the level controller reaches; it grows with the navigation work.
#pragma once

#include "platform/core/component.h"

class AstarSystem : public vk::Component {
public:
    bool isSetup = false;
    bool setupPending = false;
    bool refreshPending = false;
    float delayTimer = 0.0f;

    void setup();
    void refreshNodes(float delay);
};
