#include "ui/TargetCircle.h"  // first and alone: the header must compile by itself
