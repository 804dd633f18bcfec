// MeshRenderer: draws a mesh with its first material (the others are kept
// for code that sorts or swaps materials by name). Opaque renderers that
// share a mesh and a texture are drawn together in one instanced call, each
// with its own material's colour, emission and texture offset and scale.
#pragma once

#include "platform/render/mesh.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace vk {

class MeshRenderer : public Renderer, public Listed<MeshRenderer> {
public:
    MeshPtr mesh;

    bool worldBounds(Bounds& out) const override;

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }

protected:
    const Material& defaultMaterial() const override { return defaultLitMaterial(); }
};

}  // namespace vk
