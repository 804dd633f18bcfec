// Stands a static thing (item, crate, barrel, mine, coin, score label, a
// body's attachments) upright on the nearest planet and puts it at the right
// height above the surface.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
}

class LevelManager;

class AlignWithSurface : public vk::Component {
public:
    bool lookAtPlanet = true;
    bool moveToSurface = true;
    bool moveToCollider = false;
    vk::Ref<vk::Collider> collider;
    float colliderAdjustment = 0.0f;
    float negativeAdjustment = 0.0f;
    // Half height of its child collider, 1 without one.
    float distToGround = 1.0f;
    vk::Ref<LevelManager> manager;
    // Set on templates; they change nothing here.
    bool ignoreResize = false;
    bool extendedResize = false;
    bool editorOnly = false;
    bool isResized = false;

    void setup();
    void init();
};
