#include "content/waves/wave_tables.h"  // first and alone: the header must compile by itself
