#include "level/AlarmTrigger.h"  // first and alone: the header must compile by itself
