// The state machine every human figure plays, built once and shared. Base
// layer: idle, walk and run blended by "Speed_f", the idle fidgets by
// "Animation_int" and the death by "Death_b". Upper-body layer (chest, arms
// and head): the weapon pose of "WeaponType_int", with a recoil variant while
// "Shoot_b" holds, and the throw (10) that melee swings borrow. Head layer:
// the look back over the shoulder of a twisted figure ("Head_Horizontal_f").
#pragma once

#include <memory>

namespace vk {
class AnimatorController;
}

// Names of the states, for code and tests that ask the animator where it is.
namespace figure_states {
inline constexpr const char* kLocomotion = "Locomotion";
inline constexpr const char* kDeath = "Death";
inline constexpr const char* kUnarmed = "Unarmed";
inline constexpr const char* kThrow = "Throw";
inline constexpr const char* kHeadForward = "HeadForward";
inline constexpr const char* kHeadTurned = "HeadTurned";
}  // namespace figure_states

std::shared_ptr<const vk::AnimatorController> humanFigureController();
