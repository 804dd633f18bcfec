#include "combat/HumanProperties.h"  // first and alone: the header must compile by itself
