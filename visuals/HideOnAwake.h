// Hides its object as soon as it is made: parts a template needs to exist
// (so others can find them) but that nobody should see until shown.
#pragma once

#include "platform/core/component.h"

class HideOnAwake : public vk::Component {
public:
    void awake() override;
};
