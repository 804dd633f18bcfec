// The sandbox's stand-in for planet gravity: SandboxPlanet marks a sphere
// that pulls, SandboxPull accelerates its object's body towards the planet
// whose surface is nearest, so balls and boxes settle on and roll round
// whichever planet they are closest to.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

class SandboxPlanet : public vk::Component {
public:
    float radius = 1.0f;
};

class SandboxPull : public vk::Component {
public:
    float strength = 9.81f;  // metres per second squared

    // The planet whose surface is nearest to `position`, or null.
    static SandboxPlanet* nearestPlanet(const vk::Scene& scene, const vk::Vec3& position);

    void fixedUpdate() override;
};
