#include "platform/render/mesh_renderer.h"

#include <glm/common.hpp>

#include "platform/core/transform.h"

namespace vk {

bool MeshRenderer::worldBounds(Bounds& out) const {
    if (!mesh || mesh->vertices.empty()) return false;
    const glm::mat4& m = transform().localToWorldMatrix();
    const Bounds& local = mesh->bounds();
    // The box of a transformed box: each world half-size is the local
    // half-sizes weighted by the absolute rotation-and-scale terms.
    glm::mat3 a(glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2])));
    out = {Vec3(m * glm::vec4(local.center, 1.0f)), a * local.extents};
    return true;
}

}  // namespace vk
