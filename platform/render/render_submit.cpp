/*
 * Turns a camera's view of a scene into a RenderFrame: build resets the frame, fills in the camera
 * values, then collects lights, meshes and dynamic geometry. Lights come first because mesh
 * collection reads sunShadows to decide whether to gather casters. Opaque meshes and casters are
 * counted into groups and then written straight to their places in one instance buffer, while
 * transparent meshes are sorted one by one. Particles, lines, trails, sprites and text become
 * quads in shared vertex and index arrays. Mesh collection keeps its scratch lists in static
 * variables, so two builds must not run at the same time.
 */
#include "platform/render/render_submit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_image.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace vk {

void RenderFrame::clear() {
    // instances is resized, not cleared: every entry is written again, and
    // a frame of the same size then costs no fill.
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    dynamicBatches.clear();
    lights.clear();
    // collectLights sets these only when it finds a sun, so a true left from the previous frame
    // would otherwise survive into a scene without one.
    hasSun = sunShadows = softShadows = false;
}

namespace {

// The six planes of a view-projection matrix, facing inwards. A point is inside when its clip
// coordinates satisfy -w <= x <= w, and likewise for y and z, so each plane is the matrix's last
// row plus or minus another row.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        // glm indexes a matrix by column first, so a row has to be gathered from four columns.
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Dividing by the normal's length turns the plane value into a distance in world units,
        // which sees can compare with a radius. The lower bound avoids a division by zero for a
        // degenerate matrix.
        for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a distance of
    // -1.5 passes and -2.5 does not. Near the frustum's corners a sphere that is just outside may
    // still pass, which costs a draw but loses nothing visible.
    bool sees(const Vec3& c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// A world bounding sphere of a mesh's local bounds under a model matrix.
void worldSphere(const Mesh& mesh, const glm::mat4& model, Vec3& center, float& radius) {
    const Bounds& b = mesh.bounds();
    center = Vec3(model * glm::vec4(b.center, 1.0f));
    // The longest axis scale is used so the sphere still encloses the mesh under uneven scaling:
    // scales 1, 3 and 2 with extents of length 2 give a radius of 6.
    float s = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    radius = glm::length(b.extents) * s;
}

// What may share a draw call with what: everything of a material but its
// numbers (colour, emission, texture offset and scale), which travel per
// instance.
uint64_t drawState(const Material& m) {
    // Bit 0 is unlit, the blend mode starts at bit 1 and the texture at bit 8, so blend values
    // must stay below 128. Texture 3 with blend 1 and unlit gives 768 + 2 + 1 = 771. With the
    // texture in the highest bits, sorting by this key keeps draws of one texture together.
    return (static_cast<uint64_t>(m.mainTexture) << 8) | (static_cast<uint64_t>(m.blend) << 1) | (m.unlit ? 1u : 0u);
}

// One mesh draw waiting for its place in the instance buffer. It points into the renderer's data
// and is used only within the same collectMeshes call. The group index is set for opaque draws and
// casters; transparent draws leave it at 0.
struct Candidate {
    uint64_t state;
    const Mesh* mesh;
    const Material* material;
    const glm::mat4* model;
    float depth;
    int order;
    uint32_t group;
    bool receive;
};

// Puts draws into batches by (state, mesh) without sorting the draws: each
// new key gets a group from a small open-addressed table as the draws come,
// the few groups are put in key order (so batches come in the same order
// every frame), and each draw's instance is then written straight to its
// group's place in the instance buffer.
class Grouper {
public:
    struct Group {
        uint64_t state;
        uint64_t meshId;
        const Mesh* mesh;
        const Material* material;  // the first draw's
        uint32_t count;
        uint32_t next;  // where its next instance goes
    };

    // The table stores indices into groups_, so both must be emptied together. The table keeps its
    // size, so later frames seldom need to grow it.
    void clear() {
        groups_.clear();
        std::fill(table_.begin(), table_.end(), kEmpty);
    }
    // Counts one draw under its key and returns the group index, which the caller keeps and later
    // hands to place.
    uint32_t add(uint64_t state, const Mesh& mesh, const Material* material) {
        // Keeps the table at most half full, so the probe below always reaches either the key or
        // an empty slot. With 64 slots, the first add after 32 groups exist grows it to 128.
        if (table_.empty() || (groups_.size() + 1) * 2 > table_.size()) grow();
        uint64_t meshId = mesh.id();
        size_t mask = table_.size() - 1;
        for (size_t i = hash(state, meshId) & mask;; i = (i + 1) & mask) {
            uint32_t g = table_[i];
            // Single entries are never removed, so an empty slot proves that the key is new.
            if (g == kEmpty) {
                table_[i] = static_cast<uint32_t>(groups_.size());
                groups_.push_back({state, meshId, &mesh, material, 1, 0});
                return table_[i];
            }
            if (groups_[g].state == state && groups_[g].meshId == meshId) {
                ++groups_[g].count;
                return g;
            }
        }
    }
    // Lays the groups out from `first` on in key order and adds their batches.
    void layOut(uint32_t first, std::vector<MeshBatch>& batches, bool withMaterial) {
        // Needs the final counts, so every add must come before it. Groups with counts 3 and 2
        // laid out from 10 start at 10 and 13. Ties in state are broken by mesh id rather than by
        // pointer, so the order does not depend on memory addresses.
        order_.resize(groups_.size());
        for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            const Group &ga = groups_[a], &gb = groups_[b];
            return ga.state != gb.state ? ga.state < gb.state : ga.meshId < gb.meshId;
        });
        for (uint32_t g : order_) {
            Group& group = groups_[g];
            group.next = first;
            batches.push_back({group.mesh, withMaterial ? group.material : nullptr, first, group.count});
            first += group.count;
        }
    }
    // Call it once for each counted add, after layOut; a further call would return a slot
    // belonging to the next group.
    uint32_t place(uint32_t group) { return groups_[group].next++; }

private:
    static constexpr uint32_t kEmpty = ~0u;
    static size_t hash(uint64_t state, uint64_t meshId) {
        uint64_t h = (meshId * 0x9e3779b97f4a7c15ull) ^ (state * 0xc2b2ae3d27d4eb4full);
        // The mask keeps only low bits, and multiplication carries only upwards, so the texture
        // bits of the state would not reach a small table's slot number. Folding the high half
        // down brings them in.
        return static_cast<size_t>(h ^ (h >> 29));
    }
    void grow() {
        // Sizes start at 64 and double, which keeps them powers of two as the masks require. The
        // old slots are useless under a new mask, so the table is refilled from groups_; the keys
        // there are distinct, so looking for an empty slot is enough.
        table_.assign(std::max<size_t>(64, table_.size() * 2), kEmpty);
        size_t mask = table_.size() - 1;
        for (uint32_t g = 0; g < groups_.size(); ++g) {
            size_t i = hash(groups_[g].state, groups_[g].meshId) & mask;
            while (table_[i] != kEmpty) i = (i + 1) & mask;
            table_[i] = g;
        }
    }
    std::vector<Group> groups_;
    std::vector<uint32_t> table_;
    std::vector<uint32_t> order_;
};

// Every field is written in both branches because the instance buffer is reused without being
// cleared; a skipped field would show another object's value from an earlier frame.
void writeInstance(MeshInstance& in, const Candidate& c, bool withMaterial) {
    in.model = *c.model;
    if (withMaterial) {
        const Material& m = *c.material;
        in.color = {m.color.r, m.color.g, m.color.b, m.color.a};
        in.emission = {m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, c.receive ? 1.0f : 0.0f};
        in.texST = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y};
    } else {
        in.color = glm::vec4(1.0f);
        in.emission = glm::vec4(0.0f);
        in.texST = {1.0f, 1.0f, 0.0f, 0.0f};
    }
}

// Clamping comes first so that bright colours saturate instead of wrapping round: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Appends quads to the frame's shared arrays, one batch at a time. Each begin needs its end before
// the next begin, since a batch is simply the run of indices added between the two.
class DynamicWriter {
public:
    explicit DynamicWriter(RenderFrame& f) : f_(f) {}

    void begin(const Material* m, ImageStore::Id texture, bool additive, int order, float depth, bool alphaOnly = false) {
        DynamicBatch b;
        b.material = m;
        b.texture = texture;
        b.firstIndex = static_cast<uint32_t>(f_.dynamicIndices.size());
        b.additive = additive;
        b.alphaOnly = alphaOnly;
        b.sortingOrder = order;
        b.depth = depth;
        f_.dynamicBatches.push_back(b);
    }
    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    void quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Color& c0, const Color& c1,
              Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
        quad4(p0, p1, p2, p3, c0, c0, c1, c1, uv0, uv1);
    }
    void quad4(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Color& c0, const Color& c1,
               const Color& c2, const Color& c3, Vec2 uv0, Vec2 uv1) {
        // Indices count from the start of the frame's whole vertex array, not from the batch: a
        // quad added after four vertices gets 4, 5, 6 and 4, 6, 7.
        auto base = static_cast<uint32_t>(f_.dynamicVertices.size());
        vertex(p0, {uv0.x, uv0.y}, c0);
        vertex(p1, {uv1.x, uv0.y}, c1);
        vertex(p2, {uv1.x, uv1.y}, c2);
        vertex(p3, {uv0.x, uv1.y}, c3);
        f_.dynamicIndices.insert(f_.dynamicIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void end() {
        DynamicBatch& b = f_.dynamicBatches.back();
        b.indexCount = static_cast<uint32_t>(f_.dynamicIndices.size()) - b.firstIndex;
        // A batch whose quads were all culled is dropped here, so it costs no draw call. The last
        // batch is still the one begin added, as nothing is sorted until all are collected.
        if (b.indexCount == 0) f_.dynamicBatches.pop_back();
    }

private:
    void vertex(const Vec3& p, Vec2 uv, const Color& c) {
        f_.dynamicVertices.push_back({p, uv, byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
    RenderFrame& f_;
};

// A camera-facing ribbon through `pts` with width and colour running from
// the first point's values to the last's.
void ribbon(DynamicWriter& w, const std::vector<Vec3>& pts, const std::vector<float>& along, const Vec3& eye,
            float w0, float w1, const Color& c0, const Color& c1) {
    if (pts.size() < 2) return;
    std::vector<Vec3> side(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at an inner point runs from its previous to its next neighbour, which
        // averages the bend there; the first and last points use their single neighbour. For four
        // points, point 1 uses pts[2] - pts[0] and point 0 uses pts[1] - pts[0].
        Vec3 t = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
        Vec3 toEye = eye - pts[i];
        // Perpendicular to both the ribbon and the line of sight, so the ribbon shows its full
        // width to the eye at each point.
        Vec3 s = math::normalizeSafe(glm::cross(t, toEye));
        float width = math::lerp(w0, w1, along[i]);
        side[i] = s * (width * 0.5f);
    }
    // Neighbouring quads use the same side offset and colour at their common point, so the ribbon
    // has no gaps or colour steps at its joints.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Color ca = ui::lerp(c0, c1, along[i]), cb = ui::lerp(c0, c1, along[i + 1]);
        w.quad4(pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1], ca, ca, cb, cb,
                {0.0f, along[i]}, {1.0f, along[i + 1]});
    }
}

void collectLights(const Camera& camera, const Scene& scene, RenderFrame& out) {
    const Light* sun = nullptr;
    std::vector<const Light*> others;
    for (const Light* l : Light::all(scene)) {
        if (l->intensity <= 0.0f) continue;
        if (l->type == LightType::Directional) {
            // A later directional light replaces the current pick if it is brighter, or if it asks
            // for shadows and the pick does not.
            if (!sun || l->intensity > sun->intensity || (sun->shadows == LightShadows::None && l->shadows != LightShadows::None))
                sun = l;
        }
    }
    // A second pass is needed because a light picked early in the first one may have been
    // replaced, and then belongs with the others.
    for (const Light* l : Light::all(scene)) {
        if (l->intensity <= 0.0f || l == sun) continue;
        others.push_back(l);
    }
    Vec3 eye = camera.transform().position();
    // Lower scores are kept first. A point or spot light scores its distance to the eye less its
    // range: 12 away with range 10 gives 2, 4 away gives -6. A directional light's -1 puts it
    // before lights whose range ends short of the eye, but after those reaching more than one unit
    // past it.
    auto score = [&](const Light* l) {
        if (l->type == LightType::Directional) return -1.0f;
        return glm::distance(eye, l->transform().position()) - l->range;
    };
    std::sort(others.begin(), others.end(), [&](const Light* a, const Light* b) { return score(a) < score(b); });
    if (others.size() > RenderFrame::kMaxLights) others.resize(RenderFrame::kMaxLights);

    auto toFrame = [](const Light& l) {
        FrameLight f;
        f.type = l.type == LightType::Directional ? 0 : l.type == LightType::Point ? 1 : 2;
        f.position = l.transform().position();
        f.direction = l.transform().forward();
        f.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1.0f};
        f.range = std::max(l.range, 1e-3f);
        // spotAngle is the full opening, so the half-angle is what gets compared: 60 degrees gives
        // cos 30, about 0.866. The clamp keeps the half-angle between 0.5 and 89.5 degrees, so the
        // cosine stays positive.
        f.spotCos = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
        return f;
    };
    for (const Light* l : others) out.lights.push_back(toFrame(*l));
    if (!sun) return;
    out.hasSun = true;
    out.sun = toFrame(*sun);
    // The quality level can lower what the light asks for, so the flags below follow this result
    // and not the light's own setting.
    LightShadows shadows = Quality::shadowsFor(sun->shadows);
    out.sunShadows = shadows != LightShadows::None;
    out.softShadows = shadows == LightShadows::Soft;
    out.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    // shadowMatrix is not written on this path and clear does not reset it, so it describes this
    // frame only while sunShadows is true.
    if (!out.sunShadows) return;

    // Fit the shadow map round the part of the view within shadowDistance.
    const RenderSettings& rs = RenderSettings::current();
    float n = camera.nearClipPlane;
    // The covered depth ends at shadowDistance but reaches at least one unit past the near plane,
    // unless the far plane is closer still.
    float f = std::min(camera.farClipPlane, std::max(rs.shadowDistance, n + 1.0f));
    float t = std::tan(camera.fieldOfView * math::kDeg2Rad * 0.5f);
    float farHalfH = f * t, farHalfW = farHalfH * camera.aspect();
    float mid = (n + f) * 0.5f;
    Vec3 fwd = camera.transform().forward();
    Vec3 center = eye + fwd * mid;
    // The distance from the middle of the covered depth to a far corner, which also takes in the
    // smaller near end. Near 1, far 41, a 90 degree view and aspect 1 give sqrt(400 + 1681 +
    // 1681), about 61.3. A sphere keeps the same size however the camera turns, so the map's
    // resolution does not change with it.
    float radius = std::sqrt((f - mid) * (f - mid) + farHalfH * farHalfH + farHalfW * farHalfW);
    Vec3 dir = math::normalizeSafe(out.sun.direction);
    // lookAt needs an up vector that is not parallel to the view direction, so a light shining
    // almost straight up or down takes the forward axis instead.
    Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
    // The light's eye stands two radii back and the projection is four radii deep, so the sphere
    // fills depths from one to three radii. The radius left in front of it catches casters that
    // stand between the light and the view.
    glm::mat4 view = glm::lookAtLH(center - dir * radius * 2.0f, center, up);
    // Snap the centre to whole texels so shadows do not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(std::max(Quality::shadowMapSize(rs.shadowMapSize), 16));
    glm::vec4 c = view * glm::vec4(center, 1.0f);
    Vec2 snap(std::floor(c.x / texel) * texel - c.x, std::floor(c.y / texel) * texel - c.y);
    glm::mat4 proj = glm::orthoLH_NO(-radius + snap.x, radius + snap.x, -radius + snap.y, radius + snap.y, 0.0f,
                                     radius * 4.0f);
    out.shadowMatrix = proj * view;
}

void collectMeshes(const Camera& camera, const Scene& scene, const Frustum& frustum, RenderFrame& out) {
    // Static so that their memory is reused from frame to frame; they are emptied at the start of
    // each call and carry nothing over.
    static std::vector<Candidate> opaque, transparent, casters;
    static Grouper opaqueGroups, casterGroups;
    opaque.clear();
    transparent.clear();
    casters.clear();
    opaqueGroups.clear();
    casterGroups.clear();
    Vec3 eye = camera.transform().position();
    Vec3 fwd = camera.transform().forward();
    float shadowReach = RenderSettings::current().shadowDistance;
    for (const MeshRenderer* r : MeshRenderer::all(scene)) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->triangles.empty()) continue;
        if (!camera.seesLayer(r->gameObject().layer())) continue;
        const Material* mat = &r->drawMaterial();
        const glm::mat4& model = r->transform().localToWorldMatrix();
        Vec3 c;
        float radius;
        worldSphere(*mesh, model, c, radius);
        // Measured along the view direction rather than as a distance to the eye, so it suits both
        // the shadow reach test and the back-to-front sort.
        float depth = glm::dot(c - eye, fwd);
        Candidate cand{drawState(*mat), mesh, mat, &model, depth, r->sortingOrder, 0, r->receiveShadows};
        // Tested before the frustum, because an object outside the view can still throw its shadow
        // into it. Only the depth range counts: with a reach of 40 and radius 6, depth 45 is kept
        // and depth 47 is not.
        if (out.sunShadows && r->shadowCastingMode == ShadowCastingMode::On && !mat->transparent() &&
            depth + radius > 0.0f && depth - radius < shadowReach) {
            // Casters pass state 0 and no material, so draws of one mesh share a batch whatever
            // their materials are.
            cand.group = casterGroups.add(0, *mesh, nullptr);
            casters.push_back(cand);
        }
        if (!frustum.sees(c, radius)) continue;
        if (mat->transparent()) {
            transparent.push_back(cand);
        } else {
            cand.group = opaqueGroups.add(cand.state, *mesh, mat);
            opaque.push_back(cand);
        }
    }
    // Order decides here; only neighbours that happen to share mesh and state
    // are drawn together.
    std::sort(transparent.begin(), transparent.end(), [](const Candidate& a, const Candidate& b) {
        // Blending needs what lies behind to be drawn first, so within one queue and sorting order
        // the farthest mesh leads.
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    // The buffer holds opaque, then transparent, then caster instances: counts of 5, 2 and 3 take
    // slots 0 to 4, 5 to 6 and 7 to 9. A mesh that is both seen and casting has an instance in two
    // of these parts.
    out.instances.resize(opaque.size() + transparent.size() + casters.size());
    MeshInstance* instances = out.instances.data();
    auto transparentFirst = static_cast<uint32_t>(opaque.size());
    auto casterFirst = static_cast<uint32_t>(opaque.size() + transparent.size());

    opaqueGroups.layOut(0, out.opaque, true);
    for (const Candidate& c : opaque) writeInstance(instances[opaqueGroups.place(c.group)], c, true);

    uint32_t at = transparentFirst;
    for (const Candidate& c : transparent) {
        // Only the batch just opened can take the next draw, as joining an earlier one would break
        // the depth order. Meshes A, A, B, A of one state give three batches with 2, 1 and 1
        // instances.
        bool same = !out.transparent.empty() && out.transparent.back().mesh == c.mesh &&
                    drawState(*out.transparent.back().material) == c.state;
        if (!same) out.transparent.push_back({c.mesh, c.material, at, 0});
        ++out.transparent.back().instanceCount;
        writeInstance(instances[at++], c, true);
    }

    casterGroups.layOut(casterFirst, out.shadowCasters, false);
    for (const Candidate& c : casters) writeInstance(instances[casterGroups.place(c.group)], c, false);
}

// Each drawable writes its own batch, and the batches are sorted at the end. Sorting moves only
// the batch records; their index ranges still point at the same places in the shared arrays.
void collectDynamic(const Camera& camera, const Scene& scene, const Frustum& frustum, RenderFrame& out) {
    DynamicWriter w(out);
    const Transform& ct = camera.transform();
    Vec3 eye = ct.position(), fwd = ct.forward(), right = ct.right(), up = ct.up();
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - eye, fwd); };

    for (const ParticleSystem* ps : ParticleSystem::all(scene)) {
        if (ps->particles().empty() || !camera.seesLayer(ps->gameObject().layer())) continue;
        const Material* m = &ps->drawMaterial();
        // Untextured particles are soft dots rather than hard squares.
        ImageStore::Id tex = m->mainTexture == ImageStore::kWhite ? softParticleImage() : m->mainTexture;
        // The whole system is sorted by the depth of its object; the particles inside it are drawn
        // in list order.
        w.begin(m, tex, m->blend == BlendMode::Additive, ps->sortingOrder, depthOf(ps->transform().position()));
        for (const Particle& p : ps->particles()) {
            Vec3 c = ps->worldPosition(p);
            float h = ps->currentSize(p) * 0.5f;
            // h is half the quad's side, so a corner lies about 1.414 h from the centre; 1.5 h
            // covers it with a little to spare.
            if (!frustum.sees(c, h * 1.5f)) continue;
            Color col = ps->currentColor(p) * m->color;
            Vec3 r = right * h, u = up * h;
            w.quad(c - r - u, c + r - u, c + r + u, c - r + u, col, col);
        }
        w.end();
    }

    for (const LineRenderer* lr : LineRenderer::all(scene)) {
        if (lr->positions.size() < 2 || !camera.seesLayer(lr->gameObject().layer())) continue;
        std::vector<Vec3> pts = lr->worldPoints();
        std::vector<float> along(pts.size());
        float total = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) total += glm::distance(pts[i - 1], pts[i]);
        float run = 0.0f;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i > 0) run += glm::distance(pts[i - 1], pts[i]);
            // The share of the line's length covered so far, so width and colour change evenly
            // even when points are unevenly spaced: points at 0, 1 and 4 give 0, 0.25 and 1. A
            // line of no length gets 0 throughout instead of a division by zero.
            along[i] = total > 0.0f ? run / total : 0.0f;
        }
        const Material* m = &lr->drawMaterial();
        w.begin(m, m->mainTexture, m->blend == BlendMode::Additive, lr->sortingOrder, depthOf(pts[pts.size() / 2]));
        ribbon(w, pts, along, eye, lr->startWidth, lr->endWidth, lr->startColor * m->color, lr->endColor * m->color);
        w.end();
    }

    for (const TrailRenderer* tr : TrailRenderer::all(scene)) {
        const auto& tp = tr->points();
        if (tp.size() < 2 || !camera.seesLayer(tr->gameObject().layer())) continue;
        // Newest first, so the start values sit at the object.
        std::vector<Vec3> pts;
        std::vector<float> along;
        // Trails run by age rather than by length: with time 2, a point 0.5 old sits at 0.25. The
        // lower bound avoids dividing by zero when time is 0.
        float life = std::max(tr->time, 1e-3f);
        for (auto it = tp.rbegin(); it != tp.rend(); ++it) {
            pts.push_back(it->position);
            along.push_back(std::clamp(tr->age(*it) / life, 0.0f, 1.0f));
        }
        const Material* m = &tr->drawMaterial();
        w.begin(m, m->mainTexture, m->blend == BlendMode::Additive, tr->sortingOrder, depthOf(pts.front()));
        ribbon(w, pts, along, eye, tr->startWidth, tr->endWidth, tr->startColor * m->color, tr->endColor * m->color);
        w.end();
    }

    for (const SpriteRenderer* sr : SpriteRenderer::all(scene)) {
        if (!camera.seesLayer(sr->gameObject().layer())) continue;
        const Transform& t = sr->transform();
        Vec3 origin = t.position();
        if (!frustum.sees(origin, glm::length(sr->size * t.lossyScale().x) + 0.01f)) continue;
        // The pivot is the fraction of the size that sits on the object's origin: size (2, 1) with
        // pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
        Vec2 lo = -sr->pivot * sr->size, hi = (Vec2(1.0f) - sr->pivot) * sr->size;
        auto at = [&](float x, float y) { return t.transformPoint({x, y, 0.0f}); };
        // Flipping swaps the ends of the texture coordinates and leaves the corners alone, so a
        // flipped sprite stays in the same place.
        Vec2 uv0(sr->flipX ? 1.0f : 0.0f, sr->flipY ? 1.0f : 0.0f), uv1(sr->flipX ? 0.0f : 1.0f, sr->flipY ? 0.0f : 1.0f);
        const Material* m = &sr->drawMaterial();
        Color col = sr->color * m->color;
        w.begin(m, sr->sprite, m->blend == BlendMode::Additive, sr->sortingOrder, depthOf(origin));
        w.quad(at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y), col, col, uv0, uv1);
        w.end();
    }

    for (const WorldText* wt : WorldText::all(scene)) {
        if (wt->text.empty() || !camera.seesLayer(wt->gameObject().layer())) continue;
        std::vector<WorldText::Quad> quads;
        ImageStore::Id atlas = wt->layoutQuads(quads);
        // Text can yield no quads at all, for which no batch needs to be opened.
        if (quads.empty()) continue;
        const Transform& t = wt->transform();
        const Material* m = &wt->drawMaterial();
        w.begin(m, atlas, m->blend == BlendMode::Additive, wt->sortingOrder, depthOf(t.position()), true);
        for (const WorldText::Quad& q : quads) {
            auto at = [&](float x, float y) { return t.transformPoint({x, y, 0.0f}); };
            Color col = q.color * m->color;
            w.quad(at(q.x0, q.y0), at(q.x1, q.y0), at(q.x1, q.y1), at(q.x0, q.y1), col, col, {q.u0, q.v0},
                   {q.u1, q.v1});
        }
        w.end();
    }

    // Stable, so batches equal in order and depth stay as collected: particles, lines, trails,
    // sprites, then text. Text level with a sprite at the same sorting order is therefore drawn
    // after it.
    std::stable_sort(out.dynamicBatches.begin(), out.dynamicBatches.end(),
                     [](const DynamicBatch& a, const DynamicBatch& b) {
                         if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                         return a.depth > b.depth;
                     });
}

}  // namespace

void RenderSubmit::build(const Camera& camera, const Scene& scene, RenderFrame& out) {
    out.clear();
    out.view = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.cameraPosition = camera.transform().position();
    out.clearColor = camera.backgroundColor;
    out.clearFlags = static_cast<int>(camera.clearFlags);
    out.ambient = RenderSettings::current().ambientLight;
    out.viewport[0] = static_cast<int>(std::lround(camera.rect.x * static_cast<float>(Screen::width())));
    out.viewport[1] = static_cast<int>(std::lround(camera.rect.y * static_cast<float>(Screen::height())));
    out.viewport[2] = camera.pixelWidth();
    out.viewport[3] = camera.pixelHeight();
    // Built from projection times view, so the planes are in world space and can be tested against
    // world positions directly.
    Frustum frustum(out.projection * out.view);
    collectLights(camera, scene, out);
    collectMeshes(camera, scene, frustum, out);
    collectDynamic(camera, scene, frustum, out);
}

}  // namespace vk
