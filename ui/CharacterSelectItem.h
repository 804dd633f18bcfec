// A character standing in the character select scene. The player's own
// hops on the spot, so the choice can be seen from across the room.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
class Rigidbody;
}  // namespace vk

class CharacterSelectItem : public vk::Component {
public:
    // Upward force of one hop, applied over one physics step, and the rest
    // between hops.
    static constexpr float kHopForce = 325.0f;
    static constexpr float kHopCooldown = 0.4f;
    // How far below the feet the ground still counts as under them.
    static constexpr float kGroundSlack = 0.1f;

    bool selected = false;
    float cooldown = 0.0f;
    // Half the height of the collider: from its centre down to the feet.
    float distToGround = 0.0f;
    vk::Ref<vk::Rigidbody> rigidbody;
    vk::Ref<vk::Collider> collider;

    void awake() override;
    void fixedUpdate() override;

    void setSelected(bool isSelected);
    // A ray from the collider's centre straight down meets a solid collider
    // (not a trigger, not its own) within distToGround + kGroundSlack.
    bool isGrounded() const;
};
