#include "ui/CanvasTool.h"  // first and alone: the header must compile by itself
