// RenderSubmit: the CPU side of drawing a camera's view. It walks the
// enabled renderers and lights, culls by layer mask and view frustum,
// groups opaque meshes by mesh and draw state (texture, lighting mode) into
// instanced batches that carry each material's numbers per instance, sorts the
// transparent things back to front and expands particles, lines, trails
// and sprites into camera-facing quads. It never calls OpenGL.
#pragma once

namespace vk {

class Camera;
class Scene;
struct RenderFrame;

class RenderSubmit {
public:
    // Fills `out` (cleared first, capacity kept) with what `camera` sees of
    // `scene`: the renderers and lights listed by the engine that runs it.
    static void build(const Camera& camera, const Scene& scene, RenderFrame& out);
};

}  // namespace vk
