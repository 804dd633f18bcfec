// Marks a crosshair model; weapon recolouring skips it.
#pragma once

#include "platform/core/component.h"

class Crosshair : public vk::Component {};
