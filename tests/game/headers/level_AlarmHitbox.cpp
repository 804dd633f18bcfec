#include "level/AlarmHitbox.h"  // first and alone: the header must compile by itself
