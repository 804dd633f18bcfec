#include "ui/LevelStars.h"  // first and alone: the header must compile by itself
