#include "ui/HighscoresStandinScreen.h"  // first and alone: the header must compile by itself
