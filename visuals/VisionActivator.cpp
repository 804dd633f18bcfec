/*
 * Ignores both arguments and changes no state when called.
 */
#include "visuals/VisionActivator.h"

void VisionActivator::initGraphicsLayer(int /*layerID*/, bool /*setColor*/) {}
