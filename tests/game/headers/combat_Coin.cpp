#include "combat/Coin.h"  // first and alone: the header must compile by itself
