// AnimationClip: keyframe curves on a figure's joints, written in code. A
// joint is named by its path under the animated object ("Hips/LeftLeg/Foot",
// as Transform::find reads it); each joint may have curves for its local
// position, rotation and scale, and channels without keys are left to
// whatever lies under the clip (the layer below, or the joint's rest pose).
//
// Clips are built once and then shared, read-only, by every controller and
// figure that plays them (std::shared_ptr<const AnimationClip>).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/core/math.h"

namespace vk {

struct JointCurves {
    std::string path;
    Vec3Curve position;
    QuatCurve rotation;
    Vec3Curve scale;
};

class AnimationClip {
public:
    // A length of 0 or less is logged and read as 1 s.
    AnimationClip(std::string name, float lengthSeconds, bool loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Key setters return the clip so that a pose reads as one statement.
    AnimationClip& position(std::string_view joint, float time, const Vec3& localPosition);
    AnimationClip& rotation(std::string_view joint, float time, const Quat& localRotation);
    // Euler degrees in the engine's order (Z, then X, then Y).
    AnimationClip& euler(std::string_view joint, float time, const Vec3& degrees);
    AnimationClip& scale(std::string_view joint, float time, const Vec3& localScale);
    // How the joint's curves run between keys (all three channels).
    AnimationClip& interpolation(std::string_view joint, Interpolation mode);
    // The same for every joint the clip has so far.
    AnimationClip& interpolation(Interpolation mode);

    const std::vector<JointCurves>& joints() const { return joints_; }
    const JointCurves* find(std::string_view joint) const;

    // Clip time for a playing time: wrapped into [0, length) when looping,
    // held in [0, length] otherwise.
    float clipTime(float seconds) const;

private:
    JointCurves& curves(std::string_view joint);

    std::string name_;
    float length_;
    bool loop_;
    std::vector<JointCurves> joints_;
};

}  // namespace vk
