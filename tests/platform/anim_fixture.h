// A small jointed figure for the animation tests: hips with a spine and two
// arms above, two legs with feet below, and the clips and controllers the
// tests play on it. Every figure is built in the test's own engine.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace anim_test {

using namespace vk;

inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Hips/Spine";
inline constexpr const char* kLeftArm = "Hips/Spine/LeftArm";
inline constexpr const char* kRightArm = "Hips/Spine/RightArm";
inline constexpr const char* kLeftLeg = "Hips/LeftLeg";
inline constexpr const char* kRightLeg = "Hips/RightLeg";
inline constexpr const char* kLeftFoot = "Hips/LeftLeg/LeftFoot";
inline constexpr const char* kRightFoot = "Hips/RightLeg/RightFoot";

struct Figure {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform& joint(const char* path) const { return *root->transform().find(path); }
};

// Hips 1 above the root; legs hang from the hips with the feet 1 below the
// leg joint, so turning a leg about X swings its foot forward or back.
inline Figure makeFigure(Scene& scene, const std::string& name = "Soldier") {
    Figure f;
    f.root = &scene.createObject(name);
    auto child = [&](const char* n, Transform& parent, const Vec3& at) -> Transform& {
        Transform& t = scene.createObject(n, &parent).transform();
        t.setLocalPosition(at);
        return t;
    };
    Transform& hips = child("Hips", f.root->transform(), {0, 1, 0});
    Transform& spine = child("Spine", hips, {0, 0.3f, 0});
    child("LeftArm", spine, {-0.3f, 0.3f, 0});
    child("RightArm", spine, {0.3f, 0.3f, 0});
    Transform& leftLeg = child("LeftLeg", hips, {-0.15f, 0, 0});
    Transform& rightLeg = child("RightLeg", hips, {0.15f, 0, 0});
    child("LeftFoot", leftLeg, {0, -1, 0});
    child("RightFoot", rightLeg, {0, -1, 0});
    f.animator = f.root->addComponent<Animator>();
    return f;
}

// One step cycle: the left leg forward (foot towards +Z) while the right
// leg is back, then the other way round, with the arms swinging against
// the legs. Eased, so each foot rests a moment at the front of its step.
inline std::shared_ptr<AnimationClip> walkClip(float length = 1.0f) {
    auto c = std::make_shared<AnimationClip>("Walk", length, true);
    const float half = length * 0.5f;
    c->euler(kLeftLeg, 0, {-30, 0, 0}).euler(kLeftLeg, half, {30, 0, 0});
    c->euler(kRightLeg, 0, {30, 0, 0}).euler(kRightLeg, half, {-30, 0, 0});
    c->euler(kLeftArm, 0, {20, 0, 0}).euler(kLeftArm, half, {-20, 0, 0});
    c->euler(kRightArm, 0, {-20, 0, 0}).euler(kRightArm, half, {20, 0, 0});
    c->euler(kSpine, 0, {0, 5, 0}).euler(kSpine, half, {0, -5, 0});
    c->interpolation(Interpolation::Smooth);
    return c;
}

inline std::shared_ptr<AnimationClip> idleClip() {
    auto c = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    for (const char* j : {kLeftLeg, kRightLeg, kLeftArm, kRightArm, kSpine}) c->euler(j, 0, {0, 0, 0});
    return c;
}

// Holding a rifle: both arms raised forward, and a hip turn that the
// upper-body mask must keep off the hips.
inline std::shared_ptr<AnimationClip> riflePoseClip() {
    auto c = std::make_shared<AnimationClip>("Rifle", 1.0f, true);
    c->euler(kLeftArm, 0, {-80, 10, 0}).euler(kRightArm, 0, {-80, -10, 0}).euler(kSpine, 0, {0, 20, 0});
    c->euler(kHips, 0, {0, 40, 0});
    return c;
}

inline void expectNear(const Vec3& a, const Vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The angle between two rotations, precise near zero too (an arc cosine of
// the dot product reads a rounding error in the last bit as 0.04 degrees).
inline float degreesBetween(const Quat& a, const Quat& b) {
    Quat d = glm::inverse(a) * b;
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::abs(d.w)) * math::kRad2Deg;
}

inline void expectSameRotation(const Quat& a, const Quat& b, float degrees, const std::string& what) {
    EXPECT_LE(degreesBetween(a, b), degrees) << what;
}

}  // namespace anim_test
