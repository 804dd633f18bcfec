// MeshRenderer: draws a mesh with its first material (the others are kept
// for code that sorts or swaps materials by name). Renderers that share a
// mesh and a material are drawn together in one instanced call.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"

namespace vk {

enum class ShadowCastingMode { Off, On };

class MeshRenderer : public Component, public Listed<MeshRenderer> {
public:
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // The first material, or null.
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(MaterialPtr m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials.front() = std::move(m);
    }

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }
};

}  // namespace vk
