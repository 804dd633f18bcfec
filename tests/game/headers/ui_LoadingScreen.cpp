#include "ui/LoadingScreen.h"  // first and alone: the header must compile by itself
