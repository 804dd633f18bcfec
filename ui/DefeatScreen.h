// The defeat screen; the HUD has one for campaign rules and one for arcade
// rules.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class Button;
class Text;
}  // namespace vk::ui

class DefeatScreen : public vk::Component {
public:
    vk::Ref<vk::ui::Button> retryBtn;
    vk::Ref<vk::ui::Button> levelSelectBtn;
    vk::Ref<vk::ui::Button> highscoresBtn;
    vk::Ref<vk::ui::Button> menuBtn;
    vk::Ref<vk::ui::Text> arcadeText;        // final score
    vk::Ref<vk::ui::Text> arcadeRecordText;  // personal best
    vk::Ref<vk::ui::Text> levelsText;

    void setup(bool isArcade);
};
