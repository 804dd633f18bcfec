// A guard tower of a campaign level. It grows with the objectives work.
#pragma once

#include "platform/core/component.h"

class GuardTower : public vk::Component {
public:
    void setup();
};
