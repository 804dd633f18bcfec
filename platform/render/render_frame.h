// What one camera draws in one frame, worked out on the CPU: per-instance
// values and batches of (mesh, draw state) for the lit meshes, the shadow
// casters, camera-facing geometry for particles, lines, trails, sprites and
// text, and the lights. RenderSubmit fills it without touching OpenGL (so
// it can be measured and tested anywhere); the GL side only uploads and
// draws it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/math.h"
#include "platform/image/image_store.h"
#include "platform/render/color.h"

namespace vk {

class Material;
class Mesh;

// One drawn mesh: where it stands and the numbers of its material, so that
// objects whose materials differ only by numbers share one draw call.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};                  // rgb; w is 1 where it receives shadows
    glm::vec4 texST{1.0f, 1.0f, 0.0f, 0.0f};   // main texture scale (xy) and offset (zw)
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    // The first instance's material: its texture, blend and lighting mode
    // hold for the whole batch (null for shadow batches).
    const Material* material = nullptr;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct DynamicVertex {
    Vec3 position;
    Vec2 uv;
    uint8_t r, g, b, a;
};

struct DynamicBatch {
    const Material* material = nullptr;  // may be null: untextured white, alpha blended
    ImageStore::Id texture = ImageStore::kWhite;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool additive = false;
    bool alphaOnly = false;  // font atlas: coverage in alpha
    int sortingOrder = 0;    // drawn in this order first,
    float depth = 0.0f;      // then back to front
};

struct FrameLight {
    int type = 0;  // 0 directional, 1 point, 2 spot
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // where the light travels
    Color color = Color::white();       // already times intensity
    float range = 10.0f;
    float spotCos = 0.0f;
};

struct RenderFrame {
    static constexpr int kMaxLights = 8;

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    int viewport[4] = {0, 0, 1, 1};
    Color clearColor = Color::black();
    int clearFlags = 0;  // CameraClearFlags as int

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque;       // by texture and lighting mode, then mesh
    std::vector<MeshBatch> transparent;  // by queue and sorting order, then back to front
    std::vector<MeshBatch> shadowCasters;  // by mesh

    std::vector<DynamicVertex> dynamicVertices;
    std::vector<uint32_t> dynamicIndices;
    std::vector<DynamicBatch> dynamicBatches;  // by sorting order, then back to front

    Color ambient = Color::black();
    bool hasSun = false;
    FrameLight sun;  // the main directional light
    bool sunShadows = false;
    bool softShadows = false;
    float shadowStrength = 1.0f;
    glm::mat4 shadowMatrix{1.0f};  // world to the shadow map's clip space
    std::vector<FrameLight> lights;  // further lights, at most kMaxLights

    void clear();
    int drawCalls() const {
        return static_cast<int>(opaque.size() + transparent.size() + shadowCasters.size() + dynamicBatches.size());
    }
};

}  // namespace vk
