/*
 * Works out a widget's state from its own flag, the canvas groups above it and a count of presses,
 * and writes the matching tint to the target graphic. The pointer handlers only change the count;
 * the colour follows when applyTint next runs.
 */
#include "platform/ui/selectable.h"

#include "platform/core/gameobject.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace vk::ui {

bool Selectable::isInteractable() const { return interactable && groupStateOf(gameObject()).interactable; }

Selectable::State Selectable::state() const {
    // Disabled wins over a held press but leaves the count alone, so a widget made interactable
    // again under a held pointer shows as pressed.
    if (!isInteractable()) return State::Disabled;
    return pressedBy_ > 0 ? State::Pressed : State::Normal;
}

void Selectable::applyTint() {
    // A graphic added after the selectable is picked up here.
    if (targetGraphic.isNone()) targetGraphic = getComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->tint = Color::white();
        return;
    }
    switch (state()) {
        case State::Normal: g->tint = normalColor; break;
        case State::Pressed: g->tint = pressedColor; break;
        case State::Disabled: g->tint = disabledColor; break;
    }
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onDisable() {
    // An up that arrives after this finds zero, and the check in onPointerUp keeps the count from
    // going negative.
    pressedBy_ = 0;
    applyTint();
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (isInteractable()) ++pressedBy_;
}

void Selectable::onPointerUp(const PointerEventData&) {
    if (pressedBy_ > 0) --pressedBy_;
}

}  // namespace vk::ui
