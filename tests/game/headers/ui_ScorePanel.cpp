#include "ui/ScorePanel.h"  // first and alone: the header must compile by itself
