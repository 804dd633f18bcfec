// The shared colours are read as preset until the effects work fills them in.
#include "visuals/ColorSettings.h"

void ColorSettings::setup() {}
