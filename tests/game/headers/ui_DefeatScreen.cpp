#include "ui/DefeatScreen.h"  // first and alone: the header must compile by itself
