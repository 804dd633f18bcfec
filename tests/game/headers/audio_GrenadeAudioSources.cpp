#include "audio/GrenadeAudioSources.h"  // first and alone: the header must compile by itself
