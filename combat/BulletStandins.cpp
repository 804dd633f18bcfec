// Stand-in for letting a bullet hit its shooter until the bullets' own code
// lands. Weak, so that the real definition replaces it when it is linked in.
#include "combat/Bullet.h"

#include "platform/log.h"

__attribute__((weak)) void Bullet::setShooterVulnerable() { vk::log::debug("setShooterVulnerable stand-in"); }
