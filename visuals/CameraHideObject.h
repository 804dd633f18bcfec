// A scene object the camera may look through: while it stands between the
// camera and the player it is faded (hasAlpha) or switched off, and it comes
// back once the line is clear.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace vk {
class Renderer;
}

class CameraHideObject : public vk::Component {
public:
    std::vector<vk::Ref<vk::Renderer>> renderers;
    bool hasAlpha = false;
    float alphaValue = 0.4f;
    bool isSetup = false;
    bool isHidden = false;

    void setup();
    void show(bool force);
    void hide();

    void start() override;

private:
    // The renderers hide switched off: only these come back on, and not
    // when the obstacle was destroyed meanwhile.
    std::vector<vk::Ref<vk::Renderer>> switchedOff_;
    // The blend each faded material had before fading, to restore.
    struct Faded {
        vk::Ref<vk::Renderer> renderer;
        size_t slot;
        vk::BlendMode blend;
    };
    std::vector<Faded> faded_;
};
