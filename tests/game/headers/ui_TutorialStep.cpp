#include "ui/TutorialStep.h"  // first and alone: the header must compile by itself
