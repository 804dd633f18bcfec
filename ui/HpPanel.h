// The player's hit points: hearts under campaign rules, a number under arcade
// rules (two instances in the HUD).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/color.h"

namespace vk {
class GameObject;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace vk

class HpPanelItem;

class HpPanel : public vk::Component {
public:
    vk::Ref<vk::ui::Text> hpText;
    std::vector<vk::Ref<HpPanelItem>> hpItems;
    vk::Ref<vk::ui::CanvasGroup> cg;
    vk::ui::Color colorDefault = vk::ui::Color::white();
    vk::ui::Color colorCritical = vk::ui::Color::white();
    vk::Ref<vk::GameObject> heartObject;

    void initArcade(float hp);
    void setupList(bool armorIcon);
    void initList(float hp, float maxHp);
    void notifyHeart();
};
