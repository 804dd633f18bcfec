// A yes / no box; yes runs the event preset in the scene. Every button
// closes it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event.h"

namespace vk::ui {
class Button;
class Text;
}  // namespace vk::ui

class ConfirmBox : public vk::Component {
public:
    vk::Ref<vk::ui::Button> yesBtn;
    vk::Ref<vk::ui::Button> noBtn;
    vk::Ref<vk::ui::Button> exitBtn;
    vk::Ref<vk::ui::Text> textArea;
    vk::Ref<vk::ui::Text> textAreaShadow;
    vk::Event<> confirmEvent;

    void awake() override;

    void init(const std::string& text);
    void yesPressed();
    void noPressed();
    void exit();

private:
    // A second press before the box is gone at the frame's end counts once.
    bool closed = false;
};
