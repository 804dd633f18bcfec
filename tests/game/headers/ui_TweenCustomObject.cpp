#include "ui/TweenCustomObject.h"  // first and alone: the header must compile by itself
