// Easing curves for tweens: each maps the linear progress t of a tween (0 at
// its start, 1 at its end) to the share of the way the value has moved.
// Every curve gives 0 at t = 0 and 1 at t = 1, except Punch, which kicks out
// and shakes back to the start (0 at both ends). Back and Elastic overshoot
// on purpose; callers must not clamp their results.
#pragma once

#include <string_view>

namespace vk {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Punch,
};

// t is clamped to [0, 1].
float ease(Ease curve, float t);
std::string_view easeName(Ease curve);

}  // namespace vk
