// Joint poses and the blends the animator builds from them. A pose is one
// local transform per joint of a controller, in the controller's joint order;
// the animator keeps its pose buffers sized at bind time and every function
// here works in place, so a frame of blending allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace vk {

struct JointPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

using Pose = std::vector<JointPose>;

namespace anim {

// a = a + (b - a) * t per joint (rotations by slerp, the short way). The
// poses must have the same size.
void blend(Pose& a, const Pose& b, float t);
// As blend, with t scaled per joint by `jointWeights` (an override layer's
// mask times its weight).
void blendMasked(Pose& a, const Pose& b, const std::vector<float>& jointWeights, float weight);
// Spherical interpolation the short way round for unit quaternions, t in
// [0, 1]: one arc cosine and two sines, and a plain normalized lerp once the
// two are less than about a degree apart (where it is exact to float
// precision). Every key and every blend of every figure goes through it.
Quat slerp(const Quat& a, const Quat& b, float t);
// The part of a slerp that depends only on its two ends, worked out once for
// a pair that stays (two keys of a curve): slerp(a, b, t, slerpArc(a, b))
// gives the same bits as slerp(a, b, t) without the arc cosine and the root.
struct SlerpArc {
    float sign = 1.0f;  // -1: b is taken as -b, the short way round
    float angle = 0.0f;
    float inverseSin = 0.0f;
    bool nearlyEqual = true;  // the ends are close enough for a plain lerp
};
SlerpArc slerpArc(const Quat& a, const Quat& b);
Quat slerp(const Quat& a, const Quat& b, float t, const SlerpArc& arc);
// Copies b into a without changing a's capacity.
void copy(Pose& a, const Pose& b);

// Joint indices of a pose: the joints an override layer's mask lets through.
using JointList = std::vector<uint32_t>;
// As blend, blendMasked and copy, on the listed joints only (each must be
// inside both poses); the other joints keep what they hold.
void blend(Pose& a, const Pose& b, float t, const JointList& joints);
void blendMasked(Pose& a, const Pose& b, const std::vector<float>& jointWeights, float weight, const JointList& joints);
void copy(Pose& a, const Pose& b, const JointList& joints);

}  // namespace anim
}  // namespace vk
