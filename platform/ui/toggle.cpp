/*
 * Keeps an on/off value and enables the check graphic to match; a click flips it through setIsOn,
 * the one path that raises onValueChanged.
 */
#include "platform/ui/toggle.h"

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"

namespace vk::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // The value and graphic change first, so a listener that reads isOn() sees the new state.
    setIsOnWithoutNotify(on);
    guarded("Toggle.onValueChanged", [&] { onValueChanged.raise(on); });
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::start() { showGraphic(); }

void Toggle::onPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace vk::ui
