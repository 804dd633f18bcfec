#include "platform/anim/pose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vk::anim {

Quat slerp(const Quat& a, const Quat& b, float t) {
    float c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    const float sign = c < 0.0f ? -1.0f : 1.0f;
    c *= sign;
    float wa, wb;
    if (c > 0.99995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float angle = std::acos(c);
        const float inverseSin = 1.0f / std::sqrt(1.0f - c * c);
        wa = std::sin((1.0f - t) * angle) * inverseSin;
        wb = std::sin(t * angle) * inverseSin;
    }
    wb *= sign;
    Quat q(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
    return q * (1.0f / std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z));
}

namespace {

void blendJoint(JointPose& a, const JointPose& b, float t) {
    if (t <= 0.0f) return;
    if (t >= 1.0f) {
        a = b;
        return;
    }
    a.position += (b.position - a.position) * t;
    a.rotation = slerp(a.rotation, b.rotation, t);
    a.scale += (b.scale - a.scale) * t;
}

}  // namespace

void blend(Pose& a, const Pose& b, float t) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t j = 0; j < n; ++j) blendJoint(a[j], b[j], t);
}

void blendMasked(Pose& a, const Pose& b, const std::vector<float>& jointWeights, float weight) {
    const size_t n = std::min({a.size(), b.size(), jointWeights.size()});
    for (size_t j = 0; j < n; ++j) blendJoint(a[j], b[j], jointWeights[j] * weight);
}

void copy(Pose& a, const Pose& b) { std::copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), a.begin()); }

}  // namespace vk::anim
