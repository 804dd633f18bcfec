// One heart (or armour plate) of the campaign hit-point display.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class CanvasGroup;
class Image;
}  // namespace vk::ui

class HpPanelItem : public vk::Component {
public:
    vk::Ref<vk::ui::Image> heartImage;
    vk::Ref<vk::ui::Image> armorImage;
    vk::Ref<vk::ui::CanvasGroup> cg;
};
