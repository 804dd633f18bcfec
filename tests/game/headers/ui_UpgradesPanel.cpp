#include "ui/UpgradesPanel.h"  // first and alone: the header must compile by itself
