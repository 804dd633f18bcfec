// Mesh: triangle lists with per-vertex positions, normals, colours and
// texture coordinates, kept on the CPU. Meshes are shared between renderers
// (std::shared_ptr); the renderer uploads a mesh by id and re-uploads it
// whenever its version moves, so dynamic meshes (tread marks) just rewrite
// their arrays and call markModified() once a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/render/color.h"

namespace vk {

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;    // empty: flat normals are derived at upload
    std::vector<Color> colors;    // empty: white
    std::vector<Vec2> uv;         // empty: (0, 0)
    std::vector<uint32_t> triangles;  // three indices per triangle, clockwise seen from the front
    // Rewritten every frame or so: uploaded with a streaming hint.
    bool dynamic = false;

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Call after changing any array.
    void markModified() { ++version_; }

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    void recalculateBounds();
    // Face normals for every vertex (each triangle's own), for flat shading.
    void recalculateNormals();
    void clear();

    size_t triangleCount() const { return triangles.size() / 3; }

    // Ids of meshes destroyed since the last call, so the renderer can free
    // their buffers. Ids are only kept while some renderer watches (headless
    // runs keep nothing). Main thread only.
    static std::vector<uint64_t> takeDestroyedIds();
    static void watchDestroyed(bool watch);

private:
    uint64_t id_;
    uint64_t version_ = 1;
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace vk
