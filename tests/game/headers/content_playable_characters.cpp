#include "content/templates/playable_characters.h"  // first and alone: the header must compile by itself
