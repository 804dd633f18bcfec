#include "combat/HumanAnimator.h"  // first and alone: the header must compile by itself
