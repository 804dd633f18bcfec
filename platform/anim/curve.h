// Keyframe curves for one channel of a joint (position, rotation or scale).
// Keys are kept sorted by time; a key at a time that already has one
// replaces it. Sampling is a binary search and an interpolation, and never
// allocates, so clips can be sampled every frame for many figures.
//
// A looping curve wraps between its last key and its first (the first one
// placed again at time + length), so a walk cycle needs no duplicate key at
// the end. Outside its keys a non-looping curve holds the nearest key.
#pragma once

#include <vector>

#include "platform/anim/pose.h"
#include "platform/core/math.h"

namespace vk {

enum class Interpolation {
    Linear,
    // Eases in and out of every key (smoothstep on the fraction between two
    // keys): the curve rests for a moment on each key, which suits swings
    // that turn round, such as a leg at the front of its step.
    Smooth,
    Step,  // holds each key until the next one
};

template <class T>
class KeyCurve {
public:
    Interpolation interpolation = Interpolation::Linear;

    void addKey(float time, const T& value);
    bool empty() const { return times_.empty(); }
    size_t keyCount() const { return times_.size(); }
    float keyTime(size_t i) const { return times_[i]; }
    const T& keyValue(size_t i) const { return values_[i]; }

    // The value at `time` (seconds). `length` is the clip's length, used to
    // wrap when `loop` is set; `time` is expected in [0, length] then.
    T sample(float time, float length, bool loop) const;

private:
    std::vector<float> times_;
    std::vector<T> values_;
    // Rotation curves only: the slerp arc from key i to key i + 1, and from
    // the last key back to the first, kept with the keys so that a sample
    // costs no arc cosine.
    std::vector<anim::SlerpArc> arcs_;
};

using Vec3Curve = KeyCurve<Vec3>;
using QuatCurve = KeyCurve<Quat>;

}  // namespace vk
