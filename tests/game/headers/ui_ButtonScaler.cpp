#include "ui/ButtonScaler.h"  // first and alone: the header must compile by itself
