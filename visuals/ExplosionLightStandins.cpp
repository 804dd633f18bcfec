// Stand-in for the light flash until the effects work: the flash is simply
// switched on.
#include "platform/render/light.h"
#include "visuals/ExplosionLight.h"

void ExplosionLight::showLight() {
    lightActive = true;
    lightTimer = 0.0f;
    if (vk::Light* l = lightComponent.get()) l->setEnabled(true);
}
