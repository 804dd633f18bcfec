#include "audio/MineAudioSources.h"  // first and alone: the header must compile by itself
