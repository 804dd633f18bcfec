/*
 * Hands out mesh ids, derives bounds and flat normals from the arrays, and queues the ids of
 * destroyed meshes until a watcher takes them.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace vk {

namespace {

uint64_t gNextMeshId = 1;
int gWatchers = 0;
std::vector<uint64_t>& destroyedIds() {
    static std::vector<uint64_t> ids;
    return ids;
}

}  // namespace

Mesh::Mesh() : id_(gNextMeshId++) {}

Mesh::~Mesh() {
    if (gWatchers > 0) destroyedIds().push_back(id_);
}

void Mesh::watchDestroyed(bool watch) {
    gWatchers += watch ? 1 : -1;
    // When the last watcher leaves, the queued ids are dropped, as nobody is left to take them.
    // The clamp keeps a surplus call from driving the count below zero.
    if (gWatchers <= 0) {
        gWatchers = 0;
        destroyedIds().clear();
    }
}

std::vector<uint64_t> Mesh::takeDestroyedIds() {
    std::vector<uint64_t> out;
    out.swap(destroyedIds());
    return out;
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vec3 n = math::normalizeSafe(glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]));
        // A vertex shared by several triangles keeps the normal of the last one, so flat shading
        // needs separate vertices for each face. Vertices that no valid triangle uses stay at
        // zero.
        normals[a] = normals[b] = normals[c] = n;
    }
    markModified();
}

void Mesh::clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    bounds_ = {};
    markModified();
}

}  // namespace vk
