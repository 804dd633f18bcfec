/*
 * Raises the click listeners inside guarded, but only while active, enabled and interactable.
 */
#include "platform/ui/button.h"

#include "platform/core/scene.h"

namespace vk::ui {

void Button::onPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    guarded("Button.onClick", [&] { onClick.raise(); });
}

}  // namespace vk::ui
