#include "planets/AstarSystem.h"  // first and alone: the header must compile by itself
