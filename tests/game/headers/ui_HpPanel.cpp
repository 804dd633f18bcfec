#include "ui/HpPanel.h"  // first and alone: the header must compile by itself
