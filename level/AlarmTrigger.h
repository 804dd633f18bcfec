// An alarm button enemies run to press. It grows with the objectives work.
#pragma once

#include "platform/core/component.h"

class AlarmTrigger : public vk::Component {
public:
    void activateTrigger();
};
