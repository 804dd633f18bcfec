// Tyre and tread marks drawn on the ground behind vehicles. For now only
// what the level controller reaches; it grows with the effects work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

class TrailSystem : public vk::Component {
public:
    // Clears every mark (level start and the arcade restart).
    void reset();
    int AddTrailMark(const vk::Vec3& pos, const vk::Vec3& normal, float intensity, int lastIndex);
};
