// Track marks come with the effects work; until then there are none to clear.
#include "visuals/TrailSystem.h"

void TrailSystem::reset() {}
int TrailSystem::AddTrailMark(const vk::Vec3& /*pos*/, const vk::Vec3& /*normal*/, float /*intensity*/,
                              int lastIndex) {
    return lastIndex;
}
