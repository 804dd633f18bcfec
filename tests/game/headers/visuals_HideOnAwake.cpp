#include "visuals/HideOnAwake.h"  // first and alone: the header must compile by itself
