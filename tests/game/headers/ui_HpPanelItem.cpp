#include "ui/HpPanelItem.h"  // first and alone: the header must compile by itself
