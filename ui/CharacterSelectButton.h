// The button under one character in the character select scene: "SELECT"
// for an owned character that is not the player's, the price with a coin
// for one still to buy, nothing under the player's own.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/color.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace vk

class CharacterSelectButton : public vk::Component {
public:
    // The id of the character it stands under.
    int buttonID = 0;
    vk::Ref<vk::ui::Button> button;
    vk::Ref<vk::ui::Text> selectText;
    vk::Ref<vk::ui::Text> coinText;
    vk::Ref<vk::ui::Image> coinImage;
    // The price of the character in coins, set per character by the scene.
    int characterCost = 0;
    // The price text's colours when the coins reach it and when they do not.
    vk::ui::Color colorAffordable = vk::ui::Color::white();
    vk::ui::Color colorTooDear{1.0f, 1.0f, 1.0f, 0.45f};

    // Run-time: something is shown; what the last init was told.
    bool buttonActive = false;
    bool isSelected = false;
    bool isUnlocked = false;
    int cost = 0;

    // Hides every part, then shows what fits: nothing for the player's own
    // character, the select text for another owned one, the cost and the
    // coin for one to buy (pressable only when the coins reach the cost).
    void init(int id, bool selected, bool unlocked, int characterCostShown);
    // The player's coins reach the cost (false without a record).
    bool affordable() const;
};
