// Toggle: a switch that flips on each click while interactable. Its
// graphic (the check mark) is shown while it is on.
#pragma once

#include "platform/core/ref.h"
#include "platform/event.h"
#include "platform/ui/selectable.h"

namespace vk::ui {

class Graphic;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    // The check mark: drawn only while isOn.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void setIsOn(bool on);
    // The same without raising it (a screen restoring saved settings).
    void setIsOnWithoutNotify(bool on);

    void start() override;
    void onPointerClick(const PointerEventData& event) override;

private:
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace vk::ui
