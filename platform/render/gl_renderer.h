// GlRenderer: draws RenderFrames with OpenGL 3.3 core (through libepoxy) in
// the context that is current when it is made. Per camera: the directional
// shadow map, the opaque batches (instanced), the transparent meshes, the
// camera-facing geometry; then the UI draw lists over everything. Meshes and
// images are uploaded by id and re-uploaded when their version moves.
// It reads components and never changes them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

namespace vk {

class Scene;
namespace ui {
struct UiDrawList;
}

// One canvas's quads: screen pixels, or canvas units placed in the world.
struct UiLayer {
    const ui::UiDrawList* list = nullptr;
    bool worldSpace = false;
    glm::mat4 canvasToWorld{1.0f};
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (and logged) when the context lacks what we need.
    bool ok() const;
    // Draws every enabled camera's view of `scene` (with the world-space
    // canvases) and then the screen-space canvases, back to front, into the
    // default framebuffer of the given size.
    void render(const Scene& scene, int width, int height, const std::vector<UiLayer>& ui);
    // Reads the default framebuffer's back buffer: RGBA rows top to bottom.
    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    int lastDrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk
