/*
 * Gives its object a random heading on waking, then turns it every frame by an angle scaled to the
 * frame time. The local rotation saved last, by awake or by init, is the one a reset restores.
 */
#include "visuals/AnimateRotate.h"

#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/random.h"

void AnimateRotate::awake() {
    vk::Transform& t = transform();
    vk::Vec3 e = t.localEulerAngles();
    e.y = static_cast<float>(vk::Random::range(0, 360));
    t.setLocalEulerAngles(e);
    startRotation = t.localRotation();
}

void AnimateRotate::update() {
    const vk::Vec3 a = axis();
    // A zero axis has no direction to turn about.
    if (glm::dot(a, a) <= 0.0f) return;
    // Normalising leaves the three values only a direction: 60, 60, 60 turns exactly as 1, 1, 1
    // would, and speed alone sets the pace.
    transform().rotate(glm::normalize(a), speed * vk::Time::deltaTime(), vk::Space::Self);
}

void AnimateRotate::init(float newSpeed, float x, float y, float z) {
    speed = newSpeed;
    rotateX = x;
    rotateY = y;
    rotateZ = z;
    startRotation = transform().localRotation();
}

void AnimateRotate::resetRotation() { transform().setLocalRotation(startRotation); }
