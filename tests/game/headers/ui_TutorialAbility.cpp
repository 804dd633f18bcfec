#include "ui/TutorialAbility.h"  // first and alone: the header must compile by itself
