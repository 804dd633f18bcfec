// Button: calls its click listeners when clicked while interactable.
#pragma once

#include "platform/event.h"
#include "platform/ui/selectable.h"

namespace vk::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void onPointerClick(const PointerEventData& event) override;
};

}  // namespace vk::ui
