// A bar that shrinks or grows towards a share of its full width.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/color.h"

namespace vk {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace vk

class LevelManager;

class ProgressBar : public vk::Component {
public:
    vk::Ref<vk::GameObject> remainingPanel;
    vk::Ref<vk::GameObject> bgPanel;
    vk::Ref<vk::ui::RectTransform> remainingRect;
    vk::Ref<vk::ui::RectTransform> bgRect;
    float maxWidth = 375.0f;
    float targetWidth = 0.0f;
    bool animate = false;
    float maxValue = 1000.0f;
    bool isSetup = false;
    vk::Ref<LevelManager> manager;
    // The remaining panel's colour, remembered at the first init.
    vk::ui::Color color = vk::ui::Color::white();

    void update() override;

    void init();
    void setSize(float percent, bool _animate);
};
