// Marks a rigid body as an interactable item: a magnet set to pull only
// interactable items acts on bodies that carry it.
#pragma once

#include "platform/core/component.h"

class InteractableItem : public vk::Component {};
