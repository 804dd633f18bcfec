#include "ui/VictoryScreen.h"  // first and alone: the header must compile by itself
