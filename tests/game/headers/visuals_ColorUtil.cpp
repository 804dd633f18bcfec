#include "visuals/ColorUtil.h"  // first and alone: the header must compile by itself
