#include "ui/CharacterSelect.h"  // first and alone: the header must compile by itself
