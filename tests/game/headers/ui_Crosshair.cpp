#include "ui/Crosshair.h"  // first and alone: the header must compile by itself
