#include "ui/CharacterSelectItem.h"  // first and alone: the header must compile by itself
