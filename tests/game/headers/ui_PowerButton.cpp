#include "ui/PowerButton.h"  // first and alone: the header must compile by itself
