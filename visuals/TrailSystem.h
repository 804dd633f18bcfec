// Tyre and tread marks drawn on the ground behind vehicles: a fixed ring of
// mark sections in one dynamic mesh. Each section joins the one it continues
// with a quad as wide as a mark, lifted a little off the ground along its
// normal; once the ring is full the oldest sections are written over. A new
// mark rewrites only its own four vertices and six indices, and the mesh is
// handed to the renderer at most once a frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vk {
class MeshRenderer;
}

class TrailSystem : public vk::Component {
public:
    static constexpr int MAX_MARKS = 2048;
    static constexpr float MARK_WIDTH = 0.35f;
    static constexpr float GROUND_OFFSET = 0.02f;
    static constexpr float MIN_DISTANCE = 0.25f;
    static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;

    struct MarkSection {
        vk::Vec3 Pos{0.0f};
        vk::Vec3 Normal{0.0f};
        glm::vec4 Tangent{0.0f};
        vk::Vec3 Posl{0.0f};
        vk::Vec3 Posr{0.0f};
        uint8_t Intensity = 0;
        int LastIndex = -1;
    };

    vk::MaterialPtr material;
    int markIndex = 0;
    std::vector<MarkSection> trailmarks;
    std::vector<glm::vec4> tangents;  // kept beside the mesh, which has no tangent stream
    bool meshUpdated = false;
    bool haveSetBounds = false;

    // Clears every mark (level start and the arcade restart).
    void reset();
    // Adds a mark at `pos` continuing section `lastIndex` (-1: a new strip).
    // Returns the index written, `lastIndex` when `pos` is still too close to
    // it, or -1 for a negative intensity.
    int AddTrailMark(const vk::Vec3& pos, const vk::Vec3& normal, float intensity, int lastIndex);

    const vk::Mesh* mesh() const { return mesh_.get(); }

    void start() override;
    void lateUpdate() override;

private:
    void updateSectionMesh(int index);
    vk::MeshRenderer* ensureRenderer();

    vk::MeshPtr mesh_;
};
