#include "ui/ConfirmBox.h"  // first and alone: the header must compile by itself
