#include "level/FollowTargetObject.h"  // first and alone: the header must compile by itself
