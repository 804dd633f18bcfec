/*
 * Looks the planets up afresh in each fixed step, so a body's pull switches as soon as another
 * surface becomes the nearer one.
 */
#include "content/sandbox_pull.h"

#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

SandboxPlanet* SandboxPull::nearestPlanet(const vk::Scene& scene, const vk::Vec3& position) {
    SandboxPlanet* best = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    for (SandboxPlanet* p : scene.findObjectsOfType<SandboxPlanet>()) {
        // Measured from the surface: 10 from a planet of radius 8 (gap 2) beats 5 from one of
        // radius 1 (gap 4).
        float gap = glm::distance(position, p->transform().position()) - p->radius;
        if (gap < bestGap) {
            bestGap = gap;
            best = p;
        }
    }
    return best;
}

void SandboxPull::fixedUpdate() {
    auto* body = getComponent<vk::Rigidbody>();
    if (!body) return;
    vk::Vec3 here = body->position();
    SandboxPlanet* planet = nearestPlanet(gameObject().scene(), here);
    if (!planet) return;
    vk::Vec3 down = vk::math::normalizeSafe(planet->transform().position() - here);
    // As an acceleration, the pull is the same for any mass.
    body->addForce(down * strength, vk::ForceMode::Acceleration);
}
