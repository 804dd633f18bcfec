/*
 * Gives each idle animation the exact text that idleAnimationNamed compares with, so changing a
 * string here breaks the lookup of entries in randomAnimations.
 */
#include "combat/HumanAnimator.h"

std::string_view enumName(HumanAnimator::IdleAnimations a) {
    using A = HumanAnimator::IdleAnimations;
    switch (a) {
        case A::ARMS: return "ARMS";
        case A::HIPS: return "HIPS";
        case A::WATCH: return "WATCH";
        case A::DANCE: return "DANCE";
        case A::SMOKING: return "SMOKING";
        case A::SALUTE: return "SALUTE";
        case A::WIPE: return "WIPE";
        case A::LEANING: return "LEANING";
        case A::SITTING: return "SITTING";
    }
    // Reached only by a value outside the enumerators.
    return "";
}
