/*
 * Scales the turn by frame time, so the sweep speed doesn't depend on frame rate.
 */
#include "visuals/Radar.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void Radar::update() {
    vk::Transform& t = transform();
    t.rotateAround(t.position(), t.up(), kDegreesPerSecond * vk::Time::deltaTime());
}
