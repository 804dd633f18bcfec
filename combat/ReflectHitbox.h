// A collider that bounces bullets: a bullet that runs into it flies off
// mirrored about the surface it struck, stops spinning, keeps its graphics
// from turning and may now hit the one who fired it.
#pragma once

#include "platform/core/component.h"

class ReflectHitbox : public vk::Component {
public:
    void onCollisionEnter(const vk::Collision& collision) override;
};
