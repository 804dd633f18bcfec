#include "content/prefabs/score_prefabs.h"  // first and alone: the header must compile by itself
