#include "ui/CrateSpawningBar.h"  // first and alone: the header must compile by itself
