// Selectable: the base of the widgets a player presses (Button, Toggle,
// InputField). It counts the pointers holding it down and tints its target
// graphic by state: normal, pressed, disabled. A selectable is interactable
// when its own flag and every canvas group above allow it; one that is not
// takes no presses and clicks (they stop here, they do not reach what lies
// below).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/pointer_events.h"

namespace vk::ui {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // Null: the first Graphic on this object (looked up while none is set).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isInteractable() const;
    State state() const;
    // Sets the target graphic's tint for the current state (the UI system
    // calls it before each layout).
    void applyTint();

    void awake() override;
    void onDisable() override;
    void onPointerDown(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;

private:
    int pressedBy_ = 0;  // pointers holding it down
};

}  // namespace vk::ui
