#include "online/HighscoresScreen.h"  // first and alone: the header must compile by itself
