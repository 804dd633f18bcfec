// A trigger that names a character; no behaviour.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class PlayerCharacter;

class LookBox : public vk::Component {
public:
    vk::Ref<PlayerCharacter> playerCharacter;
};
