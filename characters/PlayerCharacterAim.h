// Where a character's attacks start from and point to: the physics position
// of its body and the forward and up of its aim. Shared by the attack, the
// ability and the auto-aim sources.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/math.h"

namespace vk {
class Transform;
}

namespace vk {
class Camera;
}

namespace character_aim {

// The aim transform, else the body's aim heading, else its heading.
vk::Transform* aimTransformOf(const PlayerCharacter& c);
vk::Vec3 physicsPosition(const PlayerCharacter& c);
vk::Vec3 aimForward(const PlayerCharacter& c);
vk::Vec3 aimUp(const PlayerCharacter& c);
// Where `target` lies on screen from `from`, through `camera` (zero without one).
vk::Vec2 screenOffset(const vk::Camera* camera, const vk::Vec3& from, const vk::Vec3& target);

}  // namespace character_aim
