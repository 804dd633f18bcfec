#include "ui/ScoreRewardBox.h"  // first and alone: the header must compile by itself
