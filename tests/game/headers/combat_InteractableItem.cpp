#include "combat/InteractableItem.h"  // first and alone: the header must compile by itself
