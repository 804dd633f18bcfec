// The HUD's one-line message area: shows a text for a while, then fades out.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class CanvasGroup;
class Text;
}  // namespace vk::ui

class FeedbackBox : public vk::Component {
public:
    vk::Ref<vk::ui::Text> text;
    vk::Ref<vk::ui::CanvasGroup> cg;
    float timer = 0.0f;
    float timerTarget = 0.0f;
    bool isActive = false;

    void update() override;

    void show(const std::string& txt, float timerTarget);
    void hide();
};
