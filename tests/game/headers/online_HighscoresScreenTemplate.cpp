#include "online/HighscoresScreenTemplate.h"  // first and alone: the header must compile by itself
