// The tutorial marker next to a power button.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class Text;
}

class PowerButton;

class TutorialAbility : public vk::Component {
public:
    vk::Ref<vk::ui::Text> text;
    vk::Ref<PowerButton> button;
};
