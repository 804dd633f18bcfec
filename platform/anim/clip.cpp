/*
 * Builds keyframe clips joint by joint: each key setter goes through curves(), which finds or
 * creates the joint's entry, and hands the value to that channel's curve. A reader walks joints()
 * or asks find(), and maps a playing time onto the clip with clipTime(). Joints stay in the order
 * they were first named, in a vector searched linearly.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace vk {

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)), length_(lengthSeconds), loop_(loop) {
    // The negated test also catches a NaN length. clipTime needs a positive one, since fmod by 0
    // gives NaN.
    if (!(length_ > 0.0f)) {
        log::warn("AnimationClip '{}': length {} is not positive, using 1 s", name_, lengthSeconds);
        length_ = 1.0f;
    }
}

// The reference is good until another joint is added, as emplace_back may move the whole vector.
JointCurves& AnimationClip::curves(std::string_view joint) {
    for (JointCurves& j : joints_)
        if (j.path == joint) return j;
    JointCurves& added = joints_.emplace_back();
    added.path = std::string(joint);
    return added;
}

const JointCurves* AnimationClip::find(std::string_view joint) const {
    for (const JointCurves& j : joints_)
        if (j.path == joint) return &j;
    return nullptr;
}

AnimationClip& AnimationClip::position(std::string_view joint, float time, const Vec3& localPosition) {
    curves(joint).position.addKey(time, localPosition);
    return *this;
}

AnimationClip& AnimationClip::rotation(std::string_view joint, float time, const Quat& localRotation) {
    curves(joint).rotation.addKey(time, glm::normalize(localRotation));
    return *this;
}

AnimationClip& AnimationClip::euler(std::string_view joint, float time, const Vec3& degrees) {
    return rotation(joint, time, math::euler(degrees));
}

AnimationClip& AnimationClip::scale(std::string_view joint, float time, const Vec3& localScale) {
    curves(joint).scale.addKey(time, localScale);
    return *this;
}

AnimationClip& AnimationClip::interpolation(std::string_view joint, Interpolation mode) {
    JointCurves& j = curves(joint);
    j.position.interpolation = mode;
    j.rotation.interpolation = mode;
    j.scale.interpolation = mode;
    return *this;
}

AnimationClip& AnimationClip::interpolation(Interpolation mode) {
    for (JointCurves& j : joints_) {
        j.position.interpolation = mode;
        j.rotation.interpolation = mode;
        j.scale.interpolation = mode;
    }
    return *this;
}

float AnimationClip::clipTime(float seconds) const {
    if (loop_) {
        // fmod keeps the sign of seconds: with length 2, a time of 5 gives 1, while -0.5 stays
        // -0.5 and is lifted to 1.5.
        float t = std::fmod(seconds, length_);
        if (t < 0.0f) t += length_;
        return t;
    }
    return std::clamp(seconds, 0.0f, length_);
}

}  // namespace vk
