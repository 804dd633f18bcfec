// Stand-in for the military colour schemes until the effects work: figures
// keep the colours of their templates.
#include "visuals/MaterialSettings.h"

void MaterialSettings::initMaterials(PlayerCharacter& /*character*/) {}
