// The marker on a power's model. Its duration is preset on the templates;
// the running time of a power comes from the character's upgrade instead.
#pragma once

#include "platform/core/component.h"

class PowerItem : public vk::Component {
public:
    float duration = 30.0f;
};
