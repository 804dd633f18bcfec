// The box of the running tutorial step: its text, its progress bar that fills
// while the player does what the step asks, and the button to go on.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace vk

class LevelManager;

// The HUD's builder makes it fresh: empty texts, "0%", an empty bar and no
// next button.
class TutorialStep : public vk::Component {
public:
    vk::Ref<vk::GameObject> progressArea;
    vk::Ref<vk::ui::Text> textBox;
    vk::Ref<vk::ui::Text> progressText;
    vk::Ref<vk::ui::Text> gamepadText;
    vk::Ref<vk::ui::Image> progressImage;  // fill image
    vk::Ref<vk::ui::Button> nextBtn;
    // Set by the input code while the player does what the step asks.
    bool isIncreasing = false;
    bool stepReady = false;
    bool stepPending = false;
    float progressTimer = 0.0f;
    float progressTargetSeconds = 4.0f;
    float progressPercent = 0.0f;  // 0..1
    vk::Ref<LevelManager> manager;

    void update() override;

    // Puts a step on the box: its text (upper case), its target, a fresh
    // clock and an empty bar.
    void init(const std::string& text, float secondsTarget);
    // Redraws the bar and its percent; -1 takes the share from the clock.
    void updateProgress(float customProgress = -1.0f);
    // The step is done: the box asks to go on (a final step to the menu).
    void tutorialStepCompleted(bool isFinal);
    // The next button's caption.
    void setNextLabel(const std::string& label);
};
