// The arcade score and combo display of the HUD.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace vk

class LevelManager;

class ScorePanel : public vk::Component {
public:
    vk::Ref<vk::ui::CanvasGroup> cg;
    vk::Ref<vk::ui::Text> scoreText;
    vk::Ref<vk::ui::Text> comboText;
    vk::Ref<vk::GameObject> comboHolder;
    vk::Ref<LevelManager> manager;
    float targetScore = 0.0f;  // not used
    float currentScore = 0.0f;  // the score shown
    bool notifyCD = false;
    float notifyCDtimer = 0.0f;

    void awake() override;
    void start() override;
    void update() override;

    void notifyCombo();
};
