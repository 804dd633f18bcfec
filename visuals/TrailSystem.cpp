/*
 * Turns successive wheel positions into strips of quads. AddTrailMark fills the section at
 * markIndex, then updateSectionMesh copies it and its predecessor into the mesh arrays and raises
 * meshUpdated, which lateUpdate answers by marking the mesh modified. The arrays must be sized by
 * reset before a section is written, so start and AddTrailMark both call it when there is no mesh.
 * Callers keep a strip going by passing back the index they were given.
 */
#include "visuals/TrailSystem.h"

#include <glm/geometric.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Four corners and two triangles for each section: 2048 sections make 8192 vertices and 12288
// indices.
constexpr int kVertices = TrailSystem::MAX_MARKS * 4;
constexpr int kIndices = TrailSystem::MAX_MARKS * 6;

// Dark, half see-through rubber: the colour of every mark is the vertex
// colour (black with the mark's intensity as alpha) times this.
vk::MaterialPtr defaultMarkMaterial() {
    auto m = vk::makeMaterial("TrailMarks", vk::Color{0.16f, 0.13f, 0.1f, 0.55f});
    m->blend = vk::BlendMode::Transparent;
    m->unlit = true;
    return m;
}

}  // namespace

void TrailSystem::start() {
    // Marks may have been added before start runs; an existing mesh means they are kept.
    if (!mesh_) reset();
}

vk::MeshRenderer* TrailSystem::ensureRenderer() {
    auto* r = getComponent<vk::MeshRenderer>();
    if (!r) r = gameObject().addComponent<vk::MeshRenderer>();
    return r;
}

void TrailSystem::reset() {
    trailmarks.assign(MAX_MARKS, MarkSection{});
    tangents.assign(kVertices, glm::vec4(0.0f));
    markIndex = 0;
    if (!material) material = defaultMarkMaterial();
    // The mesh is made once and refilled by later resets, so pointers from mesh() stay good across
    // them.
    if (!mesh_) {
        mesh_ = std::make_shared<vk::Mesh>();
        mesh_->name = "TrailMarks";
        mesh_->dynamic = true;
    }
    // Every triangle starts degenerate (all indices 0), so unused sections draw nothing.
    mesh_->vertices.assign(kVertices, vk::Vec3(0.0f));
    mesh_->normals.assign(kVertices, vk::math::kUp);
    mesh_->colors.assign(kVertices, vk::Color{0.0f, 0.0f, 0.0f, 0.0f});
    mesh_->uv.assign(kVertices, vk::Vec2(0.0f));
    mesh_->triangles.assign(kIndices, 0u);
    mesh_->markModified();
    mesh_->recalculateBounds();
    haveSetBounds = true;
    meshUpdated = false;

    vk::MeshRenderer* r = ensureRenderer();
    r->mesh = mesh_;
    r->shadowCastingMode = vk::ShadowCastingMode::Off;
    r->receiveShadows = false;
    r->setSharedMaterial(material);
    // The marks are in world space: the object stays where the ground is.
    transform().setPositionAndRotation(vk::Vec3(0.0f), vk::math::kIdentity);
    // With an identity transform, the world positions stored as vertices are drawn exactly where
    // they were laid.
    transform().setLocalScale(vk::Vec3(1.0f));
}

int TrailSystem::AddTrailMark(const vk::Vec3& pos, const vk::Vec3& normal, float intensity, int lastIndex) {
    if (!mesh_) reset();
    if (intensity > 1.0f) intensity = 1.0f;
    // Zero passes this test and lays a section with alpha 0; only negative values are turned away.
    if (intensity < 0.0f) return -1;
    if (lastIndex >= MAX_MARKS) lastIndex = -1;

    // Index 0 is a real section too; a wheel that continues it is held back
    // by the spacing like any other, or every frame at rest would add a mark.
    if (lastIndex >= 0) {
        // Squared lengths avoid a square root. On flat ground a step of 0.2 gives 0.04, plus
        // 0.0004 for the lift of the stored Pos, which is under 0.0625, so the old index is
        // returned and nothing is written.
        const vk::Vec3 d = pos - trailmarks[static_cast<size_t>(lastIndex)].Pos;
        if (glm::dot(d, d) < MIN_SQR_DISTANCE) return lastIndex;
    }

    const int index = markIndex;
    MarkSection& s = trailmarks[static_cast<size_t>(index)];
    s.Pos = pos + normal * GROUND_OFFSET;
    s.Normal = normal;
    s.Intensity = static_cast<uint8_t>(intensity * 255.0f);
    s.LastIndex = lastIndex;

    if (lastIndex != -1) {
        MarkSection& l = trailmarks[static_cast<size_t>(lastIndex)];
        // The cross product of travel direction and normal points sideways along the ground.
        // Moving along +x with normal +y gives +z, so the two edges lie 0.175 either side of Pos.
        const vk::Vec3 d = vk::math::normalizeSafe(glm::cross(s.Pos - l.Pos, normal));
        const vk::Vec3 half = d * (MARK_WIDTH * 0.5f);
        s.Posl = s.Pos + half;
        s.Posr = s.Pos - half;
        s.Tangent = glm::vec4(d, 1.0f);
        // A strip's first section had no direction when it was laid, so it borrows the second's.
        // This must come before updateSectionMesh, which reads these corners for the first quad.
        if (l.LastIndex == -1) {
            l.Tangent = s.Tangent;
            l.Posl = l.Pos + half;
            l.Posr = l.Pos - half;
        }
    }
    updateSectionMesh(index);
    // After section 2047 the next one written is 0.
    markIndex = (index + 1) % MAX_MARKS;
    return index;
}

void TrailSystem::updateSectionMesh(int index) {
    const MarkSection& s = trailmarks[static_cast<size_t>(index)];
    // Each section owns a fixed block: section 3 has vertices 12 to 15 and indices 18 to 23.
    const size_t v = static_cast<size_t>(index) * 4;
    const size_t t = static_cast<size_t>(index) * 6;
    if (s.LastIndex == -1) {
        // A strip's first section draws nothing; clear what an overwritten
        // section drew here before.
        for (size_t k = 0; k < 6; ++k) mesh_->triangles[t + k] = 0u;
        meshUpdated = true;
        return;
    }
    const MarkSection& l = trailmarks[static_cast<size_t>(s.LastIndex)];
    // The predecessor's corners are copied rather than shared, so this quad stays intact when that
    // section is later overwritten.
    mesh_->vertices[v] = l.Posl;
    mesh_->vertices[v + 1] = l.Posr;
    mesh_->vertices[v + 2] = s.Posl;
    mesh_->vertices[v + 3] = s.Posr;
    mesh_->normals[v] = mesh_->normals[v + 1] = l.Normal;
    mesh_->normals[v + 2] = mesh_->normals[v + 3] = s.Normal;
    tangents[v] = tangents[v + 1] = l.Tangent;
    tangents[v + 2] = tangents[v + 3] = s.Tangent;
    const float la = static_cast<float>(l.Intensity) / 255.0f;
    const float sa = static_cast<float>(s.Intensity) / 255.0f;
    mesh_->colors[v] = mesh_->colors[v + 1] = vk::Color{0.0f, 0.0f, 0.0f, la};
    mesh_->colors[v + 2] = mesh_->colors[v + 3] = vk::Color{0.0f, 0.0f, 0.0f, sa};
    mesh_->uv[v] = vk::Vec2(0.0f, 0.0f);
    mesh_->uv[v + 1] = vk::Vec2(1.0f, 0.0f);
    mesh_->uv[v + 2] = vk::Vec2(0.0f, 1.0f);
    mesh_->uv[v + 3] = vk::Vec2(1.0f, 1.0f);
    const auto base = static_cast<uint32_t>(v);
    // The two triangles share the edge between corners 1 and 2 and wind the same way, so both face
    // the same side.
    const uint32_t tri[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
    for (size_t k = 0; k < 6; ++k) mesh_->triangles[t + k] = tri[k];
    meshUpdated = true;
}

void TrailSystem::lateUpdate() {
    if (!meshUpdated || !mesh_) return;
    meshUpdated = false;
    mesh_->markModified();
    // New marks can lie outside the old bounds, so these are worked out again after vertices
    // change.
    mesh_->recalculateBounds();
}
