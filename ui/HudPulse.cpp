#include "ui/HudPulse.h"

#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace ui {

void pulse(vk::Transform& target, float scale, float growSeconds, float returnSeconds) {
    const vk::Vec3 previous = target.localScale();
    vk::tween::scale(target, scale, growSeconds);
    // Queued behind the growth, so it starts from the grown scale.
    vk::tween::scale(target, previous, returnSeconds).setDelay(growSeconds);
}

}  // namespace ui
