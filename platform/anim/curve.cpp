/*
 * Keeps key times and values in parallel sorted arrays and interpolates between the two keys
 * around a time. Adding a key also rebuilds the arcs that rotation sampling reads, so a sample
 * only searches, shapes the fraction and blends. Overloads chosen by value type let one template
 * serve vectors, which ignore the arcs, and quaternions.
 */
#include "platform/anim/curve.h"

#include <algorithm>

#include "platform/anim/pose.h"

namespace vk {

namespace {

float shape(Interpolation mode, float f) {
    switch (mode) {
        case Interpolation::Linear: return f;
        case Interpolation::Smooth: return f * f * (3.0f - 2.0f * f);
        // A fraction of 0 keeps the earlier key's value, also across the wrap from last key to
        // first.
        case Interpolation::Step: return 0.0f;
    }
    return f;
}

Vec3 blend(const Vec3& a, const Vec3& b, float t, const std::vector<anim::SlerpArc>&, size_t) { return a + (b - a) * t; }

// The short way round, so a curve through q and -q does not spin a full turn.
Quat blend(const Quat& a, const Quat& b, float t, const std::vector<anim::SlerpArc>& arcs, size_t segment) {
    return anim::slerp(a, b, t, arcs[segment]);
}

void updateArcs(const std::vector<Vec3>&, std::vector<anim::SlerpArc>&) {}

void updateArcs(const std::vector<Quat>& values, std::vector<anim::SlerpArc>& arcs) {
    const size_t n = values.size();
    arcs.resize(n);
    // The modulo makes the last entry the arc back to the first key, which the looping wrap reads
    // as segment n - 1.
    for (size_t i = 0; i < n; ++i) arcs[i] = anim::slerpArc(values[i], values[(i + 1) % n]);
}

}  // namespace

template <class T>
void KeyCurve<T>::addKey(float time, const T& value) {
    auto it = std::lower_bound(times_.begin(), times_.end(), time);
    size_t at = static_cast<size_t>(it - times_.begin());
    if (it != times_.end() && *it == time) {
        values_[at] = value;
    } else {
        times_.insert(it, time);
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), value);
    }
    // Needed after a replacement too, since the arcs on both sides of the key depend on its value.
    updateArcs(values_, arcs_);
}

template <class T>
T KeyCurve<T>::sample(float time, float length, bool loop) const {
    const size_t n = times_.size();
    if (n == 0) return T{};
    if (n == 1) return values_[0];
    const float first = times_.front();
    const float last = times_.back();
    if (time <= first || time >= last) {
        // Between the last key and the first key of the next cycle.
        float span = length - last + first;
        if (!loop || span <= 0.0f) return time <= first ? values_.front() : values_.back();
        // With length 1 and keys at 0.2 and 0.8 the span is 0.4: time 0.9 gives 0.1 / 0.4 = 0.25,
        // and time 0.1 gives 0.3 / 0.4 = 0.75.
        float into = time >= last ? time - last : time + length - last;
        float f = std::clamp(into / span, 0.0f, 1.0f);
        return blend(values_.back(), values_.front(), shape(interpolation, f), arcs_, n - 1);
    }
    auto it = std::upper_bound(times_.begin(), times_.end(), time);
    // Time lies strictly between the first and last keys here, so both neighbours exist.
    size_t hi = static_cast<size_t>(it - times_.begin());
    size_t lo = hi - 1;
    float f = (time - times_[lo]) / (times_[hi] - times_[lo]);
    return blend(values_[lo], values_[hi], shape(interpolation, f), arcs_, lo);
}

template class KeyCurve<Vec3>;
template class KeyCurve<Quat>;

}  // namespace vk
