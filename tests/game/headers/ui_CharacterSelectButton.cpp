#include "ui/CharacterSelectButton.h"  // first and alone: the header must compile by itself
