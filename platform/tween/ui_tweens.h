// Fades of interface widgets: a canvas group's alpha, a graphic's colour or
// just its alpha. Each tween belongs to the component it changes and stops
// with it; the start value is read when the tween starts (after any delay).
#pragma once

#include "platform/tween/tween.h"
#include "platform/ui/color.h"

namespace vk {

namespace ui {
class CanvasGroup;
class Graphic;
}  // namespace ui

namespace tween {

Tween alpha(ui::CanvasGroup& group, float to, float seconds);
Tween alpha(ui::Graphic& graphic, float to, float seconds);
Tween color(ui::Graphic& graphic, const ui::Color& to, float seconds);

}  // namespace tween
}  // namespace vk
