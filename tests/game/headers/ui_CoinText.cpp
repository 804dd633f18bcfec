#include "ui/CoinText.h"  // first and alone: the header must compile by itself
