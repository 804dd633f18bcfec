// A fan of probe points laid along the planet's surface in front of a body,
// used to ask whether the way to a point is blocked or which character lies
// that way. For now only its interface; it grows with the navigation work.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class PlayerCharacter;

class RayCaster : public vk::Component {
public:
    std::vector<vk::Ref<vk::Transform>> points;  // ordered by distance from the caster
    vk::Ref<vk::Transform> extraPoint;

    bool detectObstacle(const vk::Vec3& startPos, const vk::Vec3& targetPos, bool ignoreCharacters,
                        PlayerCharacter* playerCharacter, float radius, bool lookForBox, bool detectTarget);
    PlayerCharacter* detectCharacter(const vk::Vec3& startPos, const vk::Vec3& targetPos,
                                     PlayerCharacter* currentCharacter, bool detectPlayer, float radius);
};
