/*
 * Turns tween progress into eased progress, building most curves from a small set of "in" shapes.
 * ease() clamps t, then picks a shape and uses it as it is, turned round for the Out form, or
 * halved and joined for the InOut form. Bounce is the exception, since its base formula is the Out
 * form. The functions keep no state, so the result depends on the arguments alone.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The classic overshoot of the back curves (about 10 %).
constexpr float kBack = 1.70158f;
// inOut halves its curve, so it needs a deeper dip to look alike: about 20 % below zero here
// becomes about 10 % after halving.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola, each touching 1 where it meets the next. n is d squared, so the first
// arc reaches 1 exactly at t = 1/d. The second is centred on 1.5/d and is 0.5/d wide on each side:
// 7.5625 * (0.5/2.75)^2 = 0.25, which added to its low point 0.75 gives 1 again. Change one
// constant and the arcs no longer join.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inOut(float t, float (*in)(float)) {
    // The first half plays `in` at double speed and half height, the second is the same turned
    // round. With inPow2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float inPow2(float t) { return t * t; }
float inPow3(float t) { return t * t * t; }
float inPow4(float t) { return t * t * t * t; }
float inPow5(float t) { return t * t * t * t * t; }
float inSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
// The formula alone would start at 2^-10, about 0.001, not at 0.
float inExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float inCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float inBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float inBackInOut(float t) { return (kBackInOut + 1.0f) * t * t * t - kBackInOut * t * t; }
float inElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // At t = 1 the sine's angle is -0.75 * 2pi/3 = -pi/2, so the swing arrives at full height; one
    // swing takes 0.3 of t.
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}
float inElasticInOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.5f) * (2.0f * kPi / 4.5f));
}
float inBounce(float t) { return 1.0f - outBounce(1.0f - t); }

// Curves whose exact end points matter (a finished tween must land on its
// target) return them exactly instead of trusting the formula's rounding.
float exactEnds(float t, float v) {
    // v has already been worked out by the caller, so this only replaces it. A curve that doesn't
    // end at 1, such as Punch, must not go through here.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return v;
}

}  // namespace

float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Captures t by value, so it has to stay below the clamp. With inPow2, t = 0.25 gives 1 -
    // 0.75^2 = 0.4375.
    auto out = [t](float (*in)(float)) { return 1.0f - in(1.0f - t); };
    switch (curve) {
        case Ease::Linear: return t;
        // Powers of 0 and 1 are exact in floating point, so these cases need no exactEnds; the
        // Circ curves also hit both ends exactly, and the elastic shapes test for the ends
        // themselves.
        case Ease::InQuad: return inPow2(t);
        case Ease::OutQuad: return out(inPow2);
        case Ease::InOutQuad: return inOut(t, inPow2);
        case Ease::InCubic: return inPow3(t);
        case Ease::OutCubic: return out(inPow3);
        case Ease::InOutCubic: return inOut(t, inPow3);
        case Ease::InQuart: return inPow4(t);
        case Ease::OutQuart: return out(inPow4);
        case Ease::InOutQuart: return inOut(t, inPow4);
        case Ease::InQuint: return inPow5(t);
        case Ease::OutQuint: return out(inPow5);
        case Ease::InOutQuint: return inOut(t, inPow5);
        case Ease::InSine: return exactEnds(t, inSine(t));
        case Ease::OutSine: return exactEnds(t, out(inSine));
        case Ease::InOutSine: return exactEnds(t, inOut(t, inSine));
        case Ease::InExpo: return exactEnds(t, inExpo(t));
        case Ease::OutExpo: return exactEnds(t, out(inExpo));
        case Ease::InOutExpo: return exactEnds(t, inOut(t, inExpo));
        case Ease::InCirc: return inCirc(t);
        case Ease::OutCirc: return out(inCirc);
        case Ease::InOutCirc: return inOut(t, inCirc);
        case Ease::InBack: return exactEnds(t, inBack(t));
        case Ease::OutBack: return exactEnds(t, out(inBack));
        case Ease::InOutBack: return exactEnds(t, inOut(t, inBackInOut));
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return out(inElastic);
        case Ease::InOutElastic: return inOut(t, inElasticInOut);
        case Ease::InBounce: return exactEnds(t, inBounce(t));
        case Ease::OutBounce: return exactEnds(t, outBounce(t));
        case Ease::InOutBounce: return exactEnds(t, inOut(t, inBounce));
        case Ease::Punch:
            // A kick to just past full strength at t = 0.1 that rings down in
            // a few swings and settles back where it began.
            if (t >= 1.0f) return 0.0f;
            return 1.2f * (1.0f - t) * (1.0f - t) * std::sin(5.0f * kPi * t);
    }
    // Reached only by a value that is no enumerator, which then moves linearly.
    return t;
}

std::string_view easeName(Ease curve) {
    // Indexed by the enumerator's value, so the order must match Ease in ease.h: OutQuad is 2 and
    // reads names[2]. A curve added to the enum needs its name at the same position, or later
    // names shift.
    static constexpr std::string_view names[] = {
        "Linear",    "InQuad",     "OutQuad",      "InOutQuad",  "InCubic",    "OutCubic",    "InOutCubic",
        "InQuart",   "OutQuart",   "InOutQuart",   "InQuint",    "OutQuint",   "InOutQuint",  "InSine",
        "OutSine",   "InOutSine",  "InExpo",       "OutExpo",    "InOutExpo",  "InCirc",      "OutCirc",
        "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic",  "OutElastic",  "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",  "Punch",
    };
    auto i = static_cast<size_t>(curve);
    // A negative value turns into a huge size_t, so this one test covers both ends of the range.
    return i < std::size(names) ? names[i] : "Unknown";
}

}  // namespace vk
