// A label showing "COINS:" and the saved coin count.
#pragma once

#include "platform/core/component.h"

class CoinText : public vk::Component {
public:
    void start() override;
    void refresh();
};
