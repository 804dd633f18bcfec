// Marks a shield's collider; the bullets look for it.
#pragma once

#include "platform/core/component.h"

class ShieldHitbox : public vk::Component {};
