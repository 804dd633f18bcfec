#include "ui/TweenCustom.h"  // first and alone: the header must compile by itself
