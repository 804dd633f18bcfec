/*
 * Scales each turn by frame time; at 100 degrees per second a full turn takes 3.6 seconds.
 */
#include "visuals/Rotate.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void Rotate::start() { startRotation = transform().eulerAngles(); }

void Rotate::update() { transform().rotate(vk::math::kUp, kDegreesPerSecond * vk::Time::deltaTime(), vk::Space::World); }
