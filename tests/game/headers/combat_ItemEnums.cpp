#include "combat/ItemEnums.h"  // first and alone: the header must compile by itself
