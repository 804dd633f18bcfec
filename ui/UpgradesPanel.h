// The upgrades panel shown on the arcade defeat screen. It grows with the
// upgrades work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class UpgradesPanel : public vk::Component {
public:
    vk::Ref<vk::GameObject> overlay;

    void setup();
};
