/*
 * Fades widgets by writing straight into the fields of a canvas group or graphic. componentTween
 * works like transformTween but passes the component itself as the owner: one callback stores the
 * start value, the other blends from it with mix.
 */
#include "platform/tween/ui_tweens.h"

#include <memory>

#include "platform/core/ref.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace vk::tween {

namespace {

template <class C, class V, class Read, class Write>
Tween componentTween(C& target, float seconds, Read read, Write write) {
    // Looked up again in both callbacks, since the component may be gone before they run.
    Ref<C> ref(target);
    auto start = std::make_shared<V>();
    return TweenSystem::of(target).add(
        target, seconds,
        [ref, start, read] {
            if (C* c = ref.get()) *start = read(*c);
        },
        [ref, start, write](float ratio) {
            if (C* c = ref.get()) write(*c, *start, ratio);
        });
}

}  // namespace

Tween alpha(ui::CanvasGroup& group, float to, float seconds) {
    return componentTween<ui::CanvasGroup, float>(
        group, seconds, [](ui::CanvasGroup& g) { return g.alpha; },
        [to](ui::CanvasGroup& g, float from, float ratio) { g.alpha = mix(from, to, ratio); });
}

// Writes only the alpha channel, so other code can change red, green and blue meanwhile; a color
// tween overwrites all four.
Tween alpha(ui::Graphic& graphic, float to, float seconds) {
    return componentTween<ui::Graphic, float>(
        graphic, seconds, [](ui::Graphic& g) { return g.color.a; },
        [to](ui::Graphic& g, float from, float ratio) { g.color.a = mix(from, to, ratio); });
}

Tween color(ui::Graphic& graphic, const ui::Color& to, float seconds) {
    return componentTween<ui::Graphic, ui::Color>(
        graphic, seconds, [](ui::Graphic& g) { return g.color; },
        [to](ui::Graphic& g, const ui::Color& from, float ratio) { g.color = mix(from, to, ratio); });
}

}  // namespace vk::tween
