// A shield model on a character. Its contacts are only written to the debug
// log; the bullets decide what a shield hit does.
#pragma once

#include "platform/core/component.h"

class Shield : public vk::Component {
public:
    void onCollisionEnter(const vk::Collision& collision) override;
};
