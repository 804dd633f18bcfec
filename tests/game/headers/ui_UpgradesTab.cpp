#include "ui/UpgradesTab.h"  // first and alone: the header must compile by itself
