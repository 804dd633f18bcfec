#include "planets/AstarAI.h"  // first and alone: the header must compile by itself
