// The arcade score and combo display of the HUD.
#pragma once

#include <string>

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

private:
    // The HUD text is only formatted again when its number or the text
    // itself changed since this panel last wrote it.
    struct Shown {
        float value = 0.0f;
        std::string text;
        bool written = false;
    };
    template <class Format>
    static void show(vk::ui::Text* target, float value, Shown& shown, Format format);

    Shown shownScore_;
    Shown shownCombo_;
};
