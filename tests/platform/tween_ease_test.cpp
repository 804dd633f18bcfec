/*
 * Pins down the easing curves by their values at the start, middle and end, by the symmetry
 * between In and Out forms, and by the shrinking swings of Punch. The checks call ease directly
 * with a progress value, so no engine or frames are involved. Start and end are compared exactly,
 * because a tween has to land on its target without a rounding rest; values in between get a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

using namespace vk;

TEST(TweenEase, ValuesAtStartMiddleAndEnd) {
    struct Case {
        Ease curve;
        float atHalf;
        // 1 for the curves that travel to the target, 0 for Punch, which returns to where it
        // began.
        float atEnd;
    } cases[] = {
        {Ease::Linear, 0.5f, 1},           {Ease::InQuad, 0.25f, 1},         {Ease::OutQuad, 0.75f, 1},
        {Ease::InOutQuad, 0.5f, 1},        {Ease::InCubic, 0.125f, 1},       {Ease::OutCubic, 0.875f, 1},
        {Ease::InOutCubic, 0.5f, 1},       {Ease::InQuart, 0.0625f, 1},      {Ease::OutQuart, 0.9375f, 1},
        {Ease::InOutQuart, 0.5f, 1},       {Ease::InQuint, 0.03125f, 1},     {Ease::OutQuint, 0.96875f, 1},
        {Ease::InOutQuint, 0.5f, 1},       {Ease::InSine, 0.29289322f, 1},   {Ease::OutSine, 0.70710678f, 1},
        {Ease::InOutSine, 0.5f, 1},        {Ease::InExpo, 0.03125f, 1},      {Ease::OutExpo, 0.96875f, 1},
        {Ease::InOutExpo, 0.5f, 1},        {Ease::InCirc, 0.13397460f, 1},   {Ease::OutCirc, 0.86602540f, 1},
        {Ease::InOutCirc, 0.5f, 1},        {Ease::InBack, -0.08769750f, 1},  {Ease::OutBack, 1.08769750f, 1},
        {Ease::InOutBack, 0.5f, 1},        {Ease::InElastic, -0.015625f, 1}, {Ease::OutElastic, 1.015625f, 1},
        {Ease::InOutElastic, 0.5f, 1},     {Ease::InBounce, 0.234375f, 1},   {Ease::OutBounce, 0.765625f, 1},
        {Ease::InOutBounce, 0.5f, 1},      {Ease::Punch, 0.3f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ease(c.curve, 0.0f), 0.0f) << easeName(c.curve);
        EXPECT_NEAR(ease(c.curve, 0.5f), c.atHalf, 1e-5f) << easeName(c.curve);
        EXPECT_EQ(ease(c.curve, 1.0f), c.atEnd) << easeName(c.curve) << " must land exactly";
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(ease(c.curve, -2.0f), 0.0f) << easeName(c.curve);
        EXPECT_EQ(ease(c.curve, 3.0f), c.atEnd) << easeName(c.curve);
    }
}

// An Out curve is its In curve turned round: out(t) = 1 - in(1 - t). For the quadratic pair at t =
// 0.3, in(0.7) is 0.49, so out(0.3) must be 0.51.
TEST(TweenEase, InAndOutMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                             {Ease::InSine, Ease::OutSine},     {Ease::InExpo, Ease::OutExpo},
                             {Ease::InBack, Ease::OutBack},     {Ease::InElastic, Ease::OutElastic},
                             {Ease::InBounce, Ease::OutBounce}, {Ease::InCirc, Ease::OutCirc}};
    for (const auto& p : pairs)
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(ease(p[1], t), 1.0f - ease(p[0], 1.0f - t), 1e-5f) << easeName(p[1]) << " at " << t;
}

TEST(TweenEase, PunchKicksOutAndSettles) {
    EXPECT_NEAR(ease(Ease::Punch, 0.1f), 0.972f, 1e-4f);
    // Starts above any swing expected here, so the first sample, about 0.972, passes and becomes
    // the limit for the next. Taking the absolute value lets a swing to either side count by its
    // size.
    float lastPeak = 2.0f;
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        float v = std::abs(ease(Ease::Punch, t));
        EXPECT_LT(v, lastPeak) << "each swing is smaller, at " << t;
        lastPeak = v;
    }
}
