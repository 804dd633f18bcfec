// The one turn that stands a thing upright on a round planet, shared by the
// gravity bodies and the surface-aligned objects.
#pragma once

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace planets_detail {

// Turns `t` so that its forward points at `centre` with `upHint` as up, then
// tips it back by 90 degrees about its own x axis: its up then points away
// from the centre and the heading along the surface is kept.
inline void standOnPlanet(vk::Transform& t, const vk::Vec3& centre, const vk::Vec3& upHint) {
    // The tip back, worked out once: every body turns through it each step.
    static const vk::Quat tipBack = vk::math::euler(-90.0f, 0.0f, 0.0f);
    vk::Vec3 toCentre = centre - t.position();
    if (glm::dot(toCentre, toCentre) <= 0.0f) return;
    t.setRotation(vk::math::lookRotation(toCentre, upHint) * tipBack);
}

}  // namespace planets_detail
