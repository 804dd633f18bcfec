/*
 * Blends poses in place, joint by joint, with positions and scales moving linearly and rotations
 * by slerp. The whole-pose functions stop at the shortest input, while the joint-list ones index
 * directly. Slerp is split so that the part depending only on the two ends can be kept and reused.
 */
#include "platform/anim/pose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vk::anim {

SlerpArc slerpArc(const Quat& a, const Quat& b) {
    SlerpArc arc;
    float c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    arc.sign = c < 0.0f ? -1.0f : 1.0f;
    c *= arc.sign;
    // Near 1 the sine approaches zero and its inverse blows up; this branch also keeps a dot
    // product rounded above 1 away from acos.
    arc.nearlyEqual = c > 0.99995f;
    if (!arc.nearlyEqual) {
        arc.angle = std::acos(c);
        // The sine of acos(c) is sqrt(1 - c * c), which saves a sine call.
        arc.inverseSin = 1.0f / std::sqrt(1.0f - c * c);
    }
    return arc;
}

Quat slerp(const Quat& a, const Quat& b, float t, const SlerpArc& arc) {
    float wa, wb;
    if (arc.nearlyEqual) {
        wa = 1.0f - t;
        wb = t;
    } else {
        wa = std::sin((1.0f - t) * arc.angle) * arc.inverseSin;
        wb = std::sin(t * arc.angle) * arc.inverseSin;
    }
    // Negating b's weight equals negating b, which is the same rotation.
    wb *= arc.sign;
    Quat q(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
    // A plain lerp cuts inside the unit sphere, so the result is scaled back to unit length.
    return q * (1.0f / std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerp(a, b, t, slerpArc(a, b)); }

namespace {

void blendJoint(JointPose& a, const JointPose& b, float t) {
    if (t <= 0.0f) return;
    // Weights outside [0, 1] act as the nearest end, and full weight copies b exactly without a
    // slerp.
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
    // A joint weight of 0.5 under a layer weight of 0.5 blends a quarter of the way to b.
    for (size_t j = 0; j < n; ++j) blendJoint(a[j], b[j], jointWeights[j] * weight);
}

void copy(Pose& a, const Pose& b) { std::copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), a.begin()); }

void blend(Pose& a, const Pose& b, float t, const JointList& joints) {
    for (uint32_t j : joints) blendJoint(a[j], b[j], t);
}

void blendMasked(Pose& a, const Pose& b, const std::vector<float>& jointWeights, float weight, const JointList& joints) {
    // Each listed index must be inside jointWeights as well as both poses.
    for (uint32_t j : joints) blendJoint(a[j], b[j], jointWeights[j] * weight);
}

void copy(Pose& a, const Pose& b, const JointList& joints) {
    for (uint32_t j : joints) a[j] = b[j];
}

}  // namespace vk::anim
