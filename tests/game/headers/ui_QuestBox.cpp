#include "ui/QuestBox.h"  // first and alone: the header must compile by itself
