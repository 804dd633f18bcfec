#include "ui/UpgradeBtn.h"  // first and alone: the header must compile by itself
