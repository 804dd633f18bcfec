// A marker on lights that flash briefly; it has no behaviour of its own
// (the effect or flash that owns the light times it).
#pragma once

#include "platform/core/component.h"

class LightTimer : public vk::Component {};
