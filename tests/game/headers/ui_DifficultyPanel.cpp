#include "ui/DifficultyPanel.h"  // first and alone: the header must compile by itself
