#include "level/GameArea.h"  // first and alone: the header must compile by itself
