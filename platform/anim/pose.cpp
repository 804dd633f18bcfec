#include "platform/anim/pose.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace vk::anim {

namespace {

void blendJoint(JointPose& a, const JointPose& b, float t) {
    if (t <= 0.0f) return;
    if (t >= 1.0f) {
        a = b;
        return;
    }
    a.position += (b.position - a.position) * t;
    a.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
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
