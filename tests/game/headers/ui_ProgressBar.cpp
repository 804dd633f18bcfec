#include "ui/ProgressBar.h"  // first and alone: the header must compile by itself
