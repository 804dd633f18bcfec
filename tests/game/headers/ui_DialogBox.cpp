#include "ui/DialogBox.h"  // first and alone: the header must compile by itself
