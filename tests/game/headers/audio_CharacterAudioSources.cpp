#include "audio/CharacterAudioSources.h"  // first and alone: the header must compile by itself
