#include "ui/HealthBar.h"  // first and alone: the header must compile by itself
