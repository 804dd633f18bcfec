#include "visuals/DebugLog.h"  // first and alone: the header must compile by itself
