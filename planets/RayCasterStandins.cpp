// Stand-in for the ray caster's character probe until the navigation work:
// it sees nobody, so no enemy fires a long-range shot on its word yet.
#include "planets/RayCaster.h"

PlayerCharacter* RayCaster::detectCharacter(const vk::Vec3& /*startPos*/, const vk::Vec3& /*targetPos*/,
                                            PlayerCharacter* /*currentCharacter*/, bool /*detectPlayer*/,
                                            float /*radius*/) {
    return nullptr;
}
