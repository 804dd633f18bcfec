// A marker on the alarm-zone collider of a button that enemies run to press.
// It holds no behaviour: the enemies read it to pick a button (who may go,
// whether someone is on the way, whether it was pressed already) and write
// it when they set off the alarm of targetGameObject.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class FollowTargetObject : public vk::Component {
public:
    enum class TargetTypes { ALARM = 0 };

    TargetTypes targetType = TargetTypes::ALARM;
    bool isTargeted = false;  // an enemy is on its way to it
    bool activateOnce = false;  // once pressed it is never sought again
    bool multipleFollowers = false;  // several enemies may seek it at the same time
    bool isActivated = false;  // an enemy has pressed it
    // The kind of enemy that may seek it; ALL for any.
    PlayerCharacter::CharacterTypes characterType = PlayerCharacter::CharacterTypes::ALL;
    // Carries the AlarmHitbox whose alarm the enemy sets off.
    vk::Ref<vk::GameObject> targetGameObject;
};
