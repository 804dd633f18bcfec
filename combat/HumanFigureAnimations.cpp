/*
 * Builds the animation clips and the state machine that move the human figure, and hands out one
 * shared controller. Many arm poses are written as hand positions, which a two-bone solver turns
 * into shoulder and elbow rotations, while the other joints get Euler angles in degrees. build()
 * declares the parameters that drive the figure and stacks three layers: whole-body clips, weapon
 * poses masked to the spine, and a head turn masked to the neck. Each layer picks its state from
 * the parameters by its own transitions, so a weapon pose can run over a walk. The controller is
 * built on the first request and reused after that.
 */
#include "combat/HumanFigureAnimations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "combat/HumanAnimator.h"
#include "combat/HumanFigureRig.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"

namespace {

using namespace figure_rig;
using vk::AnimationClip;
using vk::AnimatorCondition;
using vk::Quat;
using vk::Vec3;
using ClipPtr = std::shared_ptr<AnimationClip>;

// Shoulder joints in the chest's frame, mirrored in x. Hand targets are measured from the same
// origin, so the hands follow the chest when it turns.
const Vec3 kLeftShoulder{-kShoulderX, kShoulderY, 0.0f};
const Vec3 kRightShoulder{kShoulderX, kShoulderY, 0.0f};
const Vec3 kDown{0.0f, -1.0f, 0.0f};

// Two-bone reach in the chest's frame: turns the upper and lower arm so the
// hand's middle lands on `target`, the elbow bending towards `pole`. Poses
// are written as hand positions, so the hands meet the grips of the guns
// hung on the chest instead of being eyeballed joint by joint.
struct ArmTurn {
    // Turn of the upper arm relative to the chest.
    Quat upper;
    // Turn of the lower arm relative to the upper arm, not to the chest, because it is keyed on
    // the child joint.
    Quat lower;
};

// Solves the triangle of upper arm, forearm with hand, and shoulder-to-target line by the law of
// cosines. With both bones 0.3 long and the target 0.3 away, cosA is 0.09 / 0.18 = 0.5, so the
// upper arm stands 60 degrees off the line to the target. The target must not lie exactly on the
// shoulder, as the direction comes from normalising their difference.
ArmTurn reach(const Vec3& shoulder, const Vec3& target, const Vec3& pole) {
    const float a = kUpperArm;
    const float b = kLowerArm + kHandReach;
    Vec3 d = target - shoulder;
    // Stopping 0.002 short of full stretch keeps a slight bend in the elbow. A target out of reach
    // is therefore pointed at, with the hand stopping on the way to it.
    float len = std::clamp(glm::length(d), 0.05f, a + b - 0.002f);
    Vec3 dir = glm::normalize(d);
    // Keeps the part of the pole at right angles to the reach, which picks one elbow position from
    // the circle of possible ones. A pole parallel to the reach leaves nothing to normalise, hence
    // the fallback to the right-hand axis.
    Vec3 side = pole - dir * glm::dot(pole, dir);
    if (glm::length(side) < 1e-4f) side = vk::math::kRight;
    side = glm::normalize(side);
    // Bones of unequal length cannot close the triangle on a very near target. With a = 0.3, b =
    // 0.2 and len = 0.05 the ratio is 1.75, and acos would give NaN without the clamp.
    float cosA = std::clamp((a * a + len * len - b * b) / (2.0f * a * len), -1.0f, 1.0f);
    float angle = std::acos(cosA);
    Vec3 elbow = shoulder + (dir * std::cos(angle) + side * std::sin(angle)) * a;
    Vec3 hand = shoulder + dir * len;
    // An unrotated arm hangs along kDown, so the rotation from kDown to a bone's direction is that
    // bone's turn in the chest's frame.
    Quat upper = vk::math::fromToRotation(kDown, glm::normalize(elbow - shoulder));
    Quat lowerWorld = vk::math::fromToRotation(kDown, glm::normalize(hand - elbow));
    // Taking the upper arm's turn out of the forearm's leaves the local rotation the child joint
    // needs. Without it the elbow would count the shoulder's turn twice.
    return {upper, glm::inverse(upper) * lowerWorld};
}

// Elbows bend down and out, as they do holding anything in front.
const Vec3 kLeftElbowOut{-0.7f, -0.7f, -0.1f};
const Vec3 kRightElbowOut{0.7f, -0.7f, -0.1f};

// Keys both left arm joints at one time, so the solved pair stays together. The hand joint is left
// alone, and a pose that needs the wrist turned keys it separately.
void leftHandAt(AnimationClip& c, float t, const Vec3& target, const Vec3& pole = kLeftElbowOut) {
    ArmTurn r = reach(kLeftShoulder, target, pole);
    c.rotation(kLeftUpperArm, t, r.upper).rotation(kLeftLowerArm, t, r.lower);
}

void rightHandAt(AnimationClip& c, float t, const Vec3& target, const Vec3& pole = kRightElbowOut) {
    ArmTurn r = reach(kRightShoulder, target, pole);
    c.rotation(kRightUpperArm, t, r.upper).rotation(kRightLowerArm, t, r.lower);
}

ClipPtr clip(const char* name, float length, bool loop) { return std::make_shared<AnimationClip>(name, length, loop); }

// Relaxed arms and level legs: the keys every base-layer clip starts from,
// so a fade between two of them never drags a limb through an old pose.
void restLimbs(AnimationClip& c, float t) {
    // Negative z moves the left arm outwards and positive z the right one. Negative x at the elbow
    // bends the forearm forward.
    c.euler(kLeftUpperArm, t, {0, 0, -5}).euler(kRightUpperArm, t, {0, 0, 5});
    c.euler(kLeftLowerArm, t, {-10, 0, 0}).euler(kRightLowerArm, t, {-10, 0, 0});
    for (const char* j : {kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot})
        c.euler(j, t, {0, 0, 0});
    c.euler(kSpine, t, {0, 0, 0}).euler(kChest, t, {0, 0, 0}).euler(kNeck, t, {0, 0, 0}).euler(kHead, t, {0, 0, 0});
    // The hips need a position key as well as a rotation, because sitting, leaning, the dance and
    // the death move them away from kHipsAt.
    c.euler(kHips, t, {0, 0, 0}).position(kHips, t, kHipsAt);
}

ClipPtr idleClip() {
    auto c = clip("Idle", 2.4f, true);
    restLimbs(*c, 0.0f);
    // The breath peaks half way through the loop: the chest tips back 2 degrees and the arms drift
    // 2 degrees further out, while the hips sink 6 mm if units are metres.
    c->euler(kChest, 1.2f, {-2, 0, 0}).euler(kLeftUpperArm, 1.2f, {0, 0, -7}).euler(kRightUpperArm, 1.2f, {0, 0, 7});
    c->position(kHips, 1.2f, kHipsAt + Vec3(0, -0.006f, 0));
    c->interpolation(vk::Interpolation::Smooth);
    return c;
}

// One stride: the left leg forward at the start, the right one half way.
// `swing` is the legs' reach, `knee` the bend of the leg passing under the
// body, `lean` the spine tipped into the run.
ClipPtr strideClip(const char* name, float length, float swing, float knee, float arm, float elbow, float lean,
                   float bob) {
    // The stride is cut into quarters. A 1 second walk has its contact poses at 0 and 0.5 and its
    // passing poses at 0.25 and 0.75; the second step repeats the first with the sides swapped.
    auto c = clip(name, length, true);
    const float q = length * 0.25f;
    for (int step = 0; step < 2; ++step) {
        float t = step * 2 * q;
        const char* front = step == 0 ? kLeftUpperLeg : kRightUpperLeg;
        const char* back = step == 0 ? kRightUpperLeg : kLeftUpperLeg;
        const char* frontKnee = step == 0 ? kLeftLowerLeg : kRightLowerLeg;
        const char* backKnee = step == 0 ? kRightLowerLeg : kLeftLowerLeg;
        const char* frontFoot = step == 0 ? kLeftFoot : kRightFoot;
        const char* backFoot = step == 0 ? kRightFoot : kLeftFoot;
        // Negative x swings a leg forward and positive x swings it back, while a positive knee
        // angle folds the shin backwards.
        c->euler(front, t, {-swing, 0, 0}).euler(back, t, {swing, 0, 0});
        c->euler(frontKnee, t, {knee * 0.15f, 0, 0}).euler(backKnee, t, {knee * 0.5f, 0, 0});
        c->euler(frontFoot, t, {-8, 0, 0}).euler(backFoot, t, {10, 0, 0});
        // Arms swing against the legs.
        const char* frontArm = step == 0 ? kRightUpperArm : kLeftUpperArm;
        const char* backArm = step == 0 ? kLeftUpperArm : kRightUpperArm;
        // The sign follows the side that is in front, so the right arm gets +5 and the left -5 in
        // both steps. The arms stay clear of the body while they swap roles.
        float sideOut = step == 0 ? 5.0f : -5.0f;
        c->euler(frontArm, t, {-arm, 0, sideOut}).euler(backArm, t, {arm, 0, -sideOut});
        c->euler(kLeftLowerArm, t, {-elbow, 0, 0}).euler(kRightLowerArm, t, {-elbow, 0, 0});
        c->position(kHips, t, kHipsAt + Vec3(0, -bob, 0));
        // The hips yaw 5 degrees one way and the spine 7 the other, leaving the chest turned 2
        // degrees against the hips' swing.
        c->euler(kHips, t, {0, step == 0 ? 5.0f : -5.0f, 0});
        c->euler(kSpine, t, {lean, step == 0 ? -7.0f : 7.0f, 0});
        // Half way through the step: the back leg passes under the body
        // with its knee bent, the body at the top of its bob.
        float mid = t + q;
        // The trailing leg is already a fifth of the swing forward here, on its way to the full
        // -swing it has as the front leg of the next step.
        c->euler(front, mid, {0, 0, 0}).euler(back, mid, {-swing * 0.2f, 0, 0});
        c->euler(frontKnee, mid, {knee * 0.1f, 0, 0}).euler(backKnee, mid, {knee, 0, 0});
        c->euler(frontFoot, mid, {0, 0, 0}).euler(backFoot, mid, {5, 0, 0});
        c->position(kHips, mid, kHipsAt + Vec3(0, bob, 0));
    }
    c->interpolation(vk::Interpolation::Smooth);
    return c;
}

// A fidget held for the animation's length, with a little sway so that it
// reads as a person standing and not a statue.
ClipPtr fidget(const char* name, float length, const std::function<void(AnimationClip&, float, float)>& pose) {
    // The pose callback gets a time and a sway of exactly 0 or 1, once at the start and once half
    // way. It runs after restLimbs and keys some of the same joints at time 0, so the order
    // matters; joints it leaves out keep their rest key.
    auto c = clip(name, length, true);
    restLimbs(*c, 0.0f);
    pose(*c, 0.0f, 0.0f);
    pose(*c, length * 0.5f, 1.0f);
    c->interpolation(vk::Interpolation::Smooth);
    return c;
}

ClipPtr armsCrossed() {
    return fidget("Arms", 2.0f, [](AnimationClip& c, float t, float s) {
        // Each hand's target lies past the body's middle. The left is 0.02 further out in front
        // and the right 0.04 higher, which keeps the forearms from sharing one place.
        leftHandAt(c, t, {0.12f, 0.0f + 0.01f * s, 0.2f}, {-1, -0.3f, 0});
        rightHandAt(c, t, {-0.12f, 0.04f + 0.01f * s, 0.18f}, {1, -0.3f, 0});
        c.euler(kHead, t, {-3 + 4 * s, 5 * s, 0});
    });
}

ClipPtr handsOnHips() {
    return fidget("Hips", 2.0f, [](AnimationClip& c, float t, float s) {
        leftHandAt(c, t, {-0.2f, -0.24f, 0.02f}, {-1, 0.1f, -0.4f});
        rightHandAt(c, t, {0.2f, -0.24f, 0.02f}, {1, 0.1f, -0.4f});
        // The spine rolls by the opposite of the hips, from -3 to 3 while they go from 3 to -3, so
        // the weight shifts but the shoulders stay level.
        c.euler(kHips, t, {0, 0, 3 - 6 * s}).euler(kSpine, t, {0, 0, -3 + 6 * s});
        c.euler(kHead, t, {0, -10 + 20 * s, 0});
    });
}

ClipPtr watch() {
    return fidget("Watch", 1.0f, [](AnimationClip& c, float t, float s) {
        leftHandAt(c, t, {0.0f, 0.02f + 0.02f * s, 0.3f}, {-1, -0.5f, 0});
        c.euler(kLeftHand, t, {0, 0, 70});
        // Neck and head add up to about 33 degrees of downward pitch, shared between two joints so
        // that neither bends sharply.
        c.euler(kNeck, t, {15, 0, 0}).euler(kHead, t, {18 + 2 * s, -12, 0});
    });
}

ClipPtr dance() {
    auto c = clip("Dance", 1.0f, true);
    restLimbs(*c, 0.0f);
    for (int i = 0; i < 2; ++i) {
        float t = i * 0.5f;
        // The sign flips on the second beat and mirrors the pose: the left hand is up at 0.62
        // first, then the right. The hips dip on the beats and rise a quarter second after each.
        float side = i == 0 ? 1.0f : -1.0f;
        leftHandAt(*c, t, {-0.35f, side > 0 ? 0.62f : 0.05f, 0.1f}, {-1, 0, 0});
        rightHandAt(*c, t, {0.35f, side > 0 ? 0.05f : 0.62f, 0.1f}, {1, 0, 0});
        c->euler(kHips, t, {0, 12 * side, 8 * side}).euler(kSpine, t, {0, -8 * side, -10 * side});
        c->euler(kHead, t, {0, 0, 10 * side});
        c->euler(kLeftLowerLeg, t, {side > 0 ? 30.0f : 5.0f, 0, 0}).euler(kRightLowerLeg, t, {side > 0 ? 5.0f : 30.0f, 0, 0});
        c->euler(kLeftUpperLeg, t, {side > 0 ? -20.0f : 0.0f, 0, 0}).euler(kRightUpperLeg, t, {side > 0 ? 0.0f : -20.0f, 0, 0});
        c->position(kHips, t, kHipsAt + Vec3(0, -0.03f, 0));
        c->position(kHips, t + 0.25f, kHipsAt + Vec3(0, 0.01f, 0));
    }
    c->interpolation(vk::Interpolation::Smooth);
    return c;
}

ClipPtr smoking() {
    return fidget("Smoking", 2.5f, [](AnimationClip& c, float t, float s) {
        // At the mouth, then down by the chest.
        rightHandAt(c, t, s < 0.5f ? Vec3{0.04f, 0.38f, 0.17f} : Vec3{0.14f, 0.0f, 0.18f}, {1, -0.8f, 0});
        leftHandAt(c, t, {-0.05f, -0.05f, 0.16f}, {-1, -0.4f, 0});
        // The sway is used as a switch here, since it is only ever 0 or 1: the head tips back with
        // the hand at the mouth and forward with the hand lowered.
        c.euler(kHead, t, {s < 0.5f ? -8.0f : 4.0f, 0, 0});
    });
}

ClipPtr salute() {
    return fidget("Salute", 1.0f, [](AnimationClip& c, float t, float s) {
        // The hand's edge at the brow, the elbow out to the side.
        rightHandAt(c, t, {0.07f, 0.52f, 0.14f}, {1, 0.2f, 0});
        c.euler(kRightHand, t, {0, 0, -60});
        c.euler(kLeftUpperArm, t, {0, 0, -2});
        c.euler(kChest, t, {-4 - s, 0, 0}).euler(kHead, t, {-3, 0, 0});
    });
}

ClipPtr wipe() {
    auto c = clip("Wipe", 1.0f, true);
    restLimbs(*c, 0.0f);
    for (int i = 0; i < 3; ++i) {
        float t = i * 0.33f;
        // The keys at 0, 0.33 and 0.66 take the hand across the brow and back. The head turns the
        // opposite way to the hand, which strengthens the wipe.
        rightHandAt(*c, t, {i == 1 ? -0.08f : 0.12f, 0.55f, 0.16f}, {1, 0.1f, 0});
        c->euler(kHead, t, {-6, i == 1 ? 8.0f : -4.0f, 0});
    }
    c->interpolation(vk::Interpolation::Smooth);
    return c;
}

ClipPtr leaning() {
    return fidget("Leaning", 3.0f, [](AnimationClip& c, float t, float s) {
        c.position(kHips, t, kHipsAt + Vec3(0.05f, -0.02f, 0));
        c.euler(kHips, t, {0, -8, 6}).euler(kSpine, t, {-3, 4, -8 + 2 * s});
        c.euler(kLeftUpperLeg, t, {-12, 0, -6}).euler(kLeftLowerLeg, t, {22, 0, 0});
        // The right leg's roll of -6 cancels the hips' roll of 6, so the leg bearing the weight
        // stays upright.
        c.euler(kRightUpperLeg, t, {0, 0, -6});
        leftHandAt(c, t, {-0.25f, -0.28f, -0.02f}, {-1, 0, -0.5f});
        rightHandAt(c, t, {0.2f, -0.2f, -0.06f}, {1, 0, -0.3f});
        c.euler(kHead, t, {4, 10 - 20 * s, -4});
    });
}

ClipPtr sitting() {
    return fidget("Sitting", 3.0f, [](AnimationClip& c, float t, float s) {
        // On the ground, knees up, forearms resting on them.
        c.position(kHips, t, {0.0f, 0.17f, -0.05f});
        c.euler(kLeftUpperLeg, t, {-70, 0, -8}).euler(kRightUpperLeg, t, {-70, 0, 8});
        c.euler(kLeftLowerLeg, t, {95, 0, 0}).euler(kRightLowerLeg, t, {95, 0, 0});
        // Pitches add down the leg: -70 at the thigh, 95 at the knee and -20 at the foot leave the
        // foot only 5 degrees off level, before any hip turn. Change one and the others must
        // follow.
        c.euler(kLeftFoot, t, {-20, 0, 0}).euler(kRightFoot, t, {-20, 0, 0});
        c.euler(kSpine, t, {12 + 2 * s, 0, 0});
        leftHandAt(c, t, {-0.16f, -0.12f, 0.34f}, {-1, -0.4f, 0});
        rightHandAt(c, t, {0.16f, -0.12f, 0.34f}, {1, -0.4f, 0});
        c.euler(kHead, t, {-10, -15 + 30 * s, 0});
    });
}

ClipPtr death() {
    // Does not loop, as the fall is played once. The rest keys at 0 give the limbs a start to move
    // from, since their next keys come at 0.35 or later. Left and right values differ on purpose
    // of the pose, so the body does not land symmetrically.
    auto c = clip("Death", 1.1f, false);
    restLimbs(*c, 0.0f);
    // Knees give, then the body falls backwards flat onto the ground.
    c->position(kHips, 0.35f, {0.0f, 0.62f, -0.12f}).euler(kHips, 0.35f, {-25, 0, 0});
    c->euler(kLeftUpperLeg, 0.35f, {-25, 0, 0}).euler(kRightUpperLeg, 0.35f, {-10, 0, 0});
    c->euler(kLeftLowerLeg, 0.35f, {50, 0, 0}).euler(kRightLowerLeg, 0.35f, {35, 0, 0});
    c->euler(kLeftUpperArm, 0.35f, {-40, 0, -35}).euler(kRightUpperArm, 0.35f, {-50, 0, 40});
    // Most of the fall is over by 0.8; the last 0.3 seconds settle the hips by 0.01 and 2 degrees
    // while the limbs drop outwards.
    c->position(kHips, 0.8f, {0.0f, 0.13f, -0.55f}).euler(kHips, 0.8f, {-88, 0, 4});
    c->position(kHips, 1.1f, {0.0f, 0.12f, -0.58f}).euler(kHips, 1.1f, {-90, 0, 4});
    c->euler(kLeftUpperLeg, 1.1f, {-8, 0, -10}).euler(kRightUpperLeg, 1.1f, {-2, 0, 14});
    c->euler(kLeftLowerLeg, 1.1f, {12, 0, 0}).euler(kRightLowerLeg, 1.1f, {4, 0, 0});
    c->euler(kLeftUpperArm, 1.1f, {-10, 0, -75}).euler(kRightUpperArm, 1.1f, {-5, 0, 80});
    c->euler(kLeftLowerArm, 1.1f, {-25, 0, 0}).euler(kRightLowerArm, 1.1f, {-5, 0, 0});
    c->euler(kHead, 0.8f, {-20, 0, 0}).euler(kHead, 1.1f, {-10, 25, 0});
    c->euler(kSpine, 1.1f, {-4, 0, 0});
    c->interpolation(vk::Interpolation::Smooth);
    return c;
}

// An upper-body weapon pose: the chest turned `chestTurn` towards the side
// the gun points to, the hands at their grips, and a recoil variant that
// kicks the hands and shoulders back along the gun.
struct WeaponPose {
    const char* name;
    // The kWeaponType value that selects this pose.
    int value;
    float spineTurn;
    float chestTurn;
    // Hand targets in the chest's frame, as reach() expects them.
    Vec3 rightHand;
    Vec3 leftHand;
    Vec3 kick;  // chest frame, per shot
};

ClipPtr weaponClip(const WeaponPose& p, bool firing) {
    // The joined name is a temporary that lives until this statement ends, so the clip has to take
    // its own copy while it is constructed.
    auto c = clip(firing ? (std::string(p.name) + "Shoot").c_str() : p.name, firing ? 0.16f : 1.0f, true);
    auto key = [&](float t, float k) {
        c->euler(kSpine, t, {0, p.spineTurn, 0}).euler(kChest, t, {-3.0f * k, p.chestTurn, 0});
        // The kick is subtracted, so it is given pointing along the gun. The pistol's (0, -0.01,
        // 0.05) moves the hands up 0.01 and back 0.05.
        rightHandAt(*c, t, p.rightHand - p.kick * k);
        leftHandAt(*c, t, p.leftHand - p.kick * k);
    };
    key(0.0f, 0.0f);
    // The kick peaks at 0.04 of a 0.16 second loop, which leaves three times as long for the
    // recovery and repeats the recoil while firing lasts.
    if (firing) key(0.04f, 1.0f);
    return c;
}

ClipPtr throwClip() {
    auto c = clip("Throw", 1.0f, false);
    // Wind up behind the shoulder, over the top, follow through low.
    rightHandAt(*c, 0.0f, {0.28f, 0.42f, -0.18f}, {1, -0.2f, -0.4f});
    leftHandAt(*c, 0.0f, {-0.2f, 0.15f, 0.32f});
    c->euler(kSpine, 0.0f, {-4, 22, 0}).euler(kChest, 0.0f, {-6, 10, 0});
    rightHandAt(*c, 0.45f, {0.1f, 0.48f, 0.32f}, {1, 0.1f, 0});
    // Spine and chest yaw go from +32 together at the wind-up to -18 here and -32 at the end, so
    // the body's turn carries the arm. The left hand has no key at this point and moves straight
    // from its first pose to its last.
    c->euler(kSpine, 0.45f, {6, -10, 0}).euler(kChest, 0.45f, {4, -8, 0});
    rightHandAt(*c, 1.0f, {-0.02f, -0.02f, 0.38f});
    leftHandAt(*c, 1.0f, {-0.26f, -0.12f, 0.1f});
    c->euler(kSpine, 1.0f, {14, -22, 0}).euler(kChest, 1.0f, {6, -10, 0});
    return c;
}

ClipPtr headTurned() {
    auto c = clip("HeadTurned", 1.0f, true);
    // Back over the left shoulder by the twist the long guns give the body.
    c->euler(kNeck, 0.0f, {0, -30, 0}).euler(kHead, 0.0f, {0, -20, 0});
    return c;
}

std::shared_ptr<vk::AnimatorController> build() {
    auto c = std::make_shared<vk::AnimatorController>();
    c->addFloat(HumanAnimator::kSpeed);
    c->addInt(HumanAnimator::kAnimation);
    c->addInt(HumanAnimator::kWeaponType);
    c->addFloat(HumanAnimator::kHeadHorizontal);
    c->addFloat(HumanAnimator::kHeadVertical);
    c->addBool(HumanAnimator::kShoot);
    c->addBool(HumanAnimator::kFullAuto);
    c->addInt(HumanAnimator::kDeathType);
    c->addBool(HumanAnimator::kDeath);

    // Base layer.
    c->addBlendState(figure_states::kLocomotion, HumanAnimator::kSpeed)
        .motion(0.0f, idleClip())
        .motion(0.49f, strideClip("Walk", 1.0f, 26, 42, 20, 18, 2, 0.02f))
        .motion(1.0f, strideClip("Run", 0.62f, 42, 95, 42, 75, 12, 0.035f));
    struct Fidget {
        HumanAnimator::IdleAnimations type;
        ClipPtr clip;
    };
    using A = HumanAnimator::IdleAnimations;
    const Fidget fidgets[] = {{A::ARMS, armsCrossed()}, {A::HIPS, handsOnHips()}, {A::WATCH, watch()},
                              {A::DANCE, dance()},      {A::SMOKING, smoking()},  {A::SALUTE, salute()},
                              {A::WIPE, wipe()},        {A::LEANING, leaning()},  {A::SITTING, sitting()}};
    for (const Fidget& f : fidgets) {
        std::string name(enumName(f.type));
        // The parameter carries the enumerator's value plus one, so an enumerator of 0 is selected
        // by 1 and a parameter of 0 stays free to mean no fidget.
        float value = static_cast<float>(static_cast<int>(f.type) + 1);
        c->addState(name, f.clip);
        c->addTransition(figure_states::kLocomotion, name, 0.3f).when(HumanAnimator::kAnimation, AnimatorCondition::Equals, value);
        // Fidgets are joined only through locomotion. Switching from one to another first leaves
        // on NotEquals and then enters on Equals, with a 0.3 fade each way.
        c->addTransition(name, figure_states::kLocomotion, 0.3f)
            .when(HumanAnimator::kAnimation, AnimatorCondition::NotEquals, value);
    }
    c->addState(figure_states::kDeath, death());
    // Starts from any base-layer state, fidgets included. The upper layers have no condition on
    // kDeath, so what they show during a fall still follows the weapon and head parameters.
    c->addAnyStateTransition(figure_states::kDeath, 0.12f).when(HumanAnimator::kDeath, AnimatorCondition::If);
    c->addTransition(figure_states::kDeath, figure_states::kLocomotion, 0.2f)
        .when(HumanAnimator::kDeath, AnimatorCondition::IfNot);
    c->setEntryState(figure_states::kLocomotion);

    // Upper body over the legs.
    int upper = c->addLayer("UpperBody", 1.0f, vk::AvatarMask{{kSpine}});
    // A state without a clip: this layer has no pose of its own while the figure is unarmed.
    c->addState(figure_states::kUnarmed, nullptr, upper);
    c->addAnyStateTransition(figure_states::kUnarmed, 0.2f, upper)
        .when(HumanAnimator::kWeaponType, AnimatorCondition::Equals, 0);
    // Long guns hang on the chest pointing the twist's angle off the body
    // (see the figure model); the hands are put on their grips.
    auto longGun = [](const char* name, int value, const LongGunMount& m, const Vec3& kick) {
        // Grip offsets and kick are written along the gun and turned by the mount's yaw into the
        // chest's frame. At a quarter turn a kick of (0, 0, 0.05) becomes (0.05, 0, 0), so the
        // recoil still runs along the barrel. A gun moved in its mount takes its hand targets with
        // it.
        Quat yaw = vk::math::euler(0.0f, m.yaw, 0.0f);
        Vec3 right = m.at + yaw * Vec3(0.0f, -0.035f, m.grip);
        Vec3 left = m.at + yaw * Vec3(0.0f, m.foreLift, m.fore);
        return WeaponPose{name, value, m.spineTurn, m.chestTurn, right, left, yaw * kick};
    };
    const WeaponPose poses[] = {
        {"Pistol", 1, 0, 0, {0.03f, 0.16f, 0.5f}, {-0.02f, 0.13f, 0.47f}, {0, -0.01f, 0.05f}},
        longGun("Rifle", 2, kRifleMount, {0, 0, 0.03f}),
        longGun("Sniper", 5, kSniperMount, {0, 0, 0.05f}),
        longGun("Rpg", 8, kRpgMount, {0, 0, 0.06f}),
        longGun("MiniGun", 9, kMiniGunMount, {0, 0.004f, 0.015f}),
    };
    // The two states of a weapon share its type value and differ in kShoot, so their conditions
    // cannot hold together. The firing fade is shorter, at 0.04 against 0.15, to let a shot show
    // at once. A type with no state here matches no transition and leaves the layer as it was.
    for (const WeaponPose& p : poses) {
        std::string shoot = std::string(p.name) + "Shoot";
        c->addState(p.name, weaponClip(p, false), upper);
        c->addState(shoot, weaponClip(p, true), upper);
        c->addAnyStateTransition(p.name, 0.15f, upper)
            .when(HumanAnimator::kWeaponType, AnimatorCondition::Equals, static_cast<float>(p.value))
            .when(HumanAnimator::kShoot, AnimatorCondition::IfNot);
        c->addAnyStateTransition(shoot, 0.04f, upper)
            .when(HumanAnimator::kWeaponType, AnimatorCondition::Equals, static_cast<float>(p.value))
            .when(HumanAnimator::kShoot, AnimatorCondition::If);
    }
    c->addState(figure_states::kThrow, throwClip(), upper);
    // Leaving the throw needs another kWeaponType value, as no transition waits for the clip to
    // end.
    c->addAnyStateTransition(figure_states::kThrow, 0.08f, upper)
        .when(HumanAnimator::kWeaponType, AnimatorCondition::Equals, 10);
    c->setEntryState(figure_states::kUnarmed, upper);

    int head = c->addLayer("Head", 1.0f, vk::AvatarMask{{kNeck}});
    c->addState(figure_states::kHeadForward, nullptr, head);
    c->addState(figure_states::kHeadTurned, headTurned(), head);
    // Works as a switch and not a blend: below -0.5 the head turns, above it the head comes back.
    // At exactly -0.5 neither condition holds and the current state stays.
    c->addTransition(figure_states::kHeadForward, figure_states::kHeadTurned, 0.25f, head)
        .when(HumanAnimator::kHeadHorizontal, AnimatorCondition::Less, -0.5f);
    c->addTransition(figure_states::kHeadTurned, figure_states::kHeadForward, 0.25f, head)
        .when(HumanAnimator::kHeadHorizontal, AnimatorCondition::Greater, -0.5f);
    return c;
}

}  // namespace

std::shared_ptr<const vk::AnimatorController> humanFigureController() {
    // A function-local static is initialised once, even when several threads call at the same
    // time. Callers share this one graph, so it is handed out as const.
    static const std::shared_ptr<const vk::AnimatorController> controller = build();
    return controller;
}
