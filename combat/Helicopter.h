// A helicopter: an enemy that flies waypoints, or the level's rescue
// helicopter. For now only what the level set-up and the character reach;
// it grows with the vehicle work.
#pragma once

#include "platform/core/component.h"

class Helicopter : public vk::Component {
public:
    void setup();
    void fly();
};
