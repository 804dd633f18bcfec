// The upgrades panel's buy button: the price as text, and a colour and a
// state that say whether the coins reach it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/color.h"

namespace vk::ui {
class Button;
class Image;
class Text;
}  // namespace vk::ui

class UpgradeBtn : public vk::Component {
public:
    vk::Ref<vk::ui::Text> costText;
    vk::Ref<vk::ui::Button> button;
    vk::Ref<vk::ui::Image> bgImage;
    vk::ui::Color colorEnabled = vk::ui::Color::white();
    vk::ui::Color colorDisabled{0.5f, 0.5f, 0.5f, 1.0f};

    void init(float cost, bool isEnabled);
};
