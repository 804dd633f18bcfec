// One marker of a grenade's blast ring. It has no behaviour: the ring shows
// or hides it.
#pragma once

#include "platform/core/component.h"

class GrenadeSphere : public vk::Component {};
