// The joints of a human figure, by path under the figure's root (where its
// Animator sits), and their places in the rest pose. Shared by the figure
// model and its clips, so a pose reaches the joint the model hangs its parts
// on. The figure stands 1.8 units tall with its feet at the root; the
// character's set-up scales it down to its size on a planet.
#pragma once

#include "platform/core/math.h"

namespace figure_rig {

inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Hips/Spine";
inline constexpr const char* kChest = "Hips/Spine/Chest";
inline constexpr const char* kNeck = "Hips/Spine/Chest/Neck";
inline constexpr const char* kHead = "Hips/Spine/Chest/Neck/Head";
inline constexpr const char* kLeftUpperArm = "Hips/Spine/Chest/LeftUpperArm";
inline constexpr const char* kLeftLowerArm = "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm";
inline constexpr const char* kLeftHand = "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand";
inline constexpr const char* kRightUpperArm = "Hips/Spine/Chest/RightUpperArm";
inline constexpr const char* kRightLowerArm = "Hips/Spine/Chest/RightUpperArm/RightLowerArm";
inline constexpr const char* kRightHand = "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand";
inline constexpr const char* kLeftUpperLeg = "Hips/LeftUpperLeg";
inline constexpr const char* kLeftLowerLeg = "Hips/LeftUpperLeg/LeftLowerLeg";
inline constexpr const char* kLeftFoot = "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot";
inline constexpr const char* kRightUpperLeg = "Hips/RightUpperLeg";
inline constexpr const char* kRightLowerLeg = "Hips/RightUpperLeg/RightLowerLeg";
inline constexpr const char* kRightFoot = "Hips/RightUpperLeg/RightLowerLeg/RightFoot";

// Rest places, each relative to its parent joint.
inline const vk::Vec3 kHipsAt{0.0f, 0.92f, 0.0f};
inline const vk::Vec3 kSpineAt{0.0f, 0.08f, 0.0f};
inline const vk::Vec3 kChestAt{0.0f, 0.22f, 0.0f};
inline const vk::Vec3 kNeckAt{0.0f, 0.26f, 0.0f};
inline const vk::Vec3 kHeadAt{0.0f, 0.06f, 0.0f};
// Shoulders: the female build sits them a little closer together.
inline constexpr float kShoulderX = 0.21f;
inline constexpr float kShoulderXFemale = 0.185f;
inline constexpr float kShoulderY = 0.2f;
inline constexpr float kUpperArm = 0.28f;
inline constexpr float kLowerArm = 0.25f;
// From the wrist to the middle of the hand, where poses put the grip.
inline constexpr float kHandReach = 0.05f;
inline constexpr float kLegX = 0.1f;
inline const vk::Vec3 kUpperLegAt{0.0f, -0.02f, 0.0f};  // plus +-kLegX
inline constexpr float kUpperLeg = 0.42f;
inline constexpr float kLowerLeg = 0.42f;

}  // namespace figure_rig

namespace figure_rig {

// Where a long gun hangs in the chest's frame: its grip and fore grip lie
// along its local +Z, and `yaw` turns it off the chest's forward. With the
// upper body's own turn in the weapon pose, the gun points off the figure's
// forward by exactly the body twist the figure code applies for it, so a
// twisted figure aims straight ahead.
struct LongGunMount {
    vk::Vec3 at;
    float yaw;        // degrees about the chest's up
    float spineTurn;  // of the weapon pose
    float chestTurn;
    float grip;       // along the gun, for the right hand
    float fore;       // for the left hand
    float foreLift;   // the fore grip above (+) or below (-) the gun's line
};

inline constexpr float kRifleTwist = 52.0f;
inline constexpr float kSniperTwist = 51.0f;
inline constexpr float kMiniGunTwist = 62.0f;

inline const LongGunMount kRifleMount{{0.09f, 0.12f, 0.12f}, -(kRifleTwist - 40.0f), -24.0f, -16.0f, 0.02f, 0.3f, -0.04f};
inline const LongGunMount kSniperMount{{0.09f, 0.12f, 0.12f}, -(kSniperTwist - 39.0f), -24.0f, -15.0f, 0.02f, 0.36f, -0.04f};
inline const LongGunMount kRpgMount{{0.13f, 0.29f, 0.02f}, -(kRifleTwist - 40.0f), -22.0f, -18.0f, 0.06f, 0.3f, -0.09f};
inline const LongGunMount kMiniGunMount{{0.1f, -0.16f, 0.16f}, -(kMiniGunTwist - 40.0f), -26.0f, -14.0f, -0.04f, 0.2f, 0.08f};

}  // namespace figure_rig
