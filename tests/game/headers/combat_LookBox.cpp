#include "combat/LookBox.h"  // first and alone: the header must compile by itself
