// The HUD's one-line message area: shows a text for a while, then fades out.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scheduler.h"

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
    // The running fade-out; a second hide replaces it.
    vk::Routine fade;

    void update() override;

    void show(const std::string& txt, float timerTarget);
    void hide();
};
