// The tutorial marker next to a power button: a label that points at the
// button an ability tutorial waits for.
#pragma once

#include <string>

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

    // Shows the marker with its label, and its button, in front of the HUD.
    void init(const std::string& label);
};
