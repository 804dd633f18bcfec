/*
 * Captures the world rotation in awake and writes it back in each lateUpdate.
 */
#include "visuals/RotationFix.h"

#include "platform/core/transform.h"

void RotationFix::awake() { rotation = transform().rotation(); }

void RotationFix::lateUpdate() { transform().setRotation(rotation); }
