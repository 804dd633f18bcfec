#include "ui/AmmoPanel.h"  // first and alone: the header must compile by itself
