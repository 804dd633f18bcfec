#include "ui/UI_game.h"  // first and alone: the header must compile by itself
