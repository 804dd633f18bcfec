// The box of the running tutorial step: its text, its progress bar and the
// button to go on. It grows with the tutorials work.
#pragma once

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
};
