/*
 * Builds flat-shaded primitives by handing convex polygons to a FaceBuilder, which corrects their
 * winding, gives them a colour, normal and UVs, and fans them into triangles. The shape functions
 * only have to supply corners in ring order and a rough outward direction. The order of their
 * face() calls decides which palette colour lands where, and finish() comes last to set the
 * bounds. Extrusions first pass their outline through triangulate(), as a cap may be concave.
 */
#include "platform/render/mesh_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/geometric.hpp>

namespace vk::meshkit {

namespace {

// Collects flat faces (convex polygons) into a mesh, turning each one so
// that it faces `outward`.
class FaceBuilder {
public:
    explicit FaceBuilder(const Palette& palette) : palette_(palette), mesh_(std::make_shared<Mesh>()) {}

    // Takes the corners of a convex polygon in order, in either direction. `outward` need not be
    // unit length, as only the sign of its dot product counts. Corners are not shared with other
    // faces, which keeps the shading flat. Fewer than three points add nothing and leave the
    // palette where it was.
    void face(std::vector<Vec3> pts, const Vec3& outward) {
        if (pts.size() < 3) return;
        Vec3 n = newell(pts);
        if (glm::dot(n, outward) < 0.0f) {
            std::reverse(pts.begin(), pts.end());
            n = -n;
        }
        n = math::normalizeSafe(n);
        // The palette wraps around: with 3 colours, box faces 0 and 3 (+X and -Y) match.
        Color c = palette_.empty() ? Color::white() : palette_[faceIndex_ % palette_.size()];
        ++faceIndex_;
        auto base = static_cast<uint32_t>(mesh_->vertices.size());
        // Planar UVs in the face's own frame.
        Vec3 u = math::normalizeSafe(pts[1] - pts[0]);
        // u runs along the first edge and v at right angles to it, both in mesh units, so the
        // texture span of a face equals its size instead of being stretched to 0..1.
        Vec3 v = glm::cross(n, u);
        for (const Vec3& p : pts) {
            mesh_->vertices.push_back(p);
            mesh_->normals.push_back(n);
            mesh_->colors.push_back(c);
            mesh_->uv.emplace_back(glm::dot(p - pts[0], u), glm::dot(p - pts[0], v));
        }
        // A fan around the first corner, which is why the polygon must be convex: a quad gives (0,
        // 1, 2) and (0, 2, 3).
        for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
            mesh_->triangles.push_back(base);
            mesh_->triangles.push_back(base + i);
            mesh_->triangles.push_back(base + i + 1);
        }
    }

    MeshPtr finish(const char* name) {
        mesh_->name = name;
        mesh_->recalculateBounds();
        mesh_->markModified();
        return mesh_;
    }

private:
    // Clockwise seen from the front (left-handed world) means cross(b - a,
    // c - a) points at the viewer; Newell's sum gives that direction for any
    // polygon.
    static Vec3 newell(const std::vector<Vec3>& p) {
        // For the square (0,0), (1,0), (1,1), (0,1) at z = 0 only the third edge adds to n.z, (1 -
        // 0) * (1 + 1) = 2: twice the area, along +Z.
        Vec3 n(0.0f);
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec3& a = p[i];
            const Vec3& b = p[(i + 1) % p.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        return n;
    }

    // Held by reference, so the palette has to outlive the builder.
    const Palette& palette_;
    MeshPtr mesh_;
    size_t faceIndex_ = 0;
};

// Angle 0 lies on +Z and a quarter turn on +X.
Vec3 ring(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// Shoelace sum: the unit square gives 1 when listed counter-clockwise and -1 when clockwise.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b, zero
// when the three are in line.
float cross2(const Vec2& a, const Vec2& b, const Vec2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear touching another
// vertex is turned down.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

}  // namespace

MeshPtr box(const Vec3& size, const Palette& palette) {
    FaceBuilder fb(palette);
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n(0.0f);
            n[axis] = sign;
            // The other two axes in cyclic order, e.g. Y and Z for X. Corners walked this way face
            // the positive side; face() reverses them for the negative one.
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::vector<Vec3> pts;
            for (auto [su, sv] : std::array<std::pair<float, float>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
                Vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[ua] = su * h[ua];
                p[va] = sv * h[va];
                pts.push_back(p);
            }
            fb.face(std::move(pts), n);
        }
    }
    return fb.finish("Box");
}

MeshPtr cylinder(float radius, float height, int segments, const Palette& palette) {
    segments = std::max(segments, 3);
    FaceBuilder fb(palette);
    float h = height * 0.5f;
    float step = 2.0f * math::kPi / static_cast<float>(segments);
    std::vector<Vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        Vec3 mid = ring(1.0f, (a0 + a1) * 0.5f, 0.0f);
        fb.face({ring(radius, a0, -h), ring(radius, a1, -h), ring(radius, a1, h), ring(radius, a0, h)}, mid);
        top.push_back(ring(radius, a0, h));
        bottom.push_back(ring(radius, a0, -h));
    }
    fb.face(top, math::kUp);
    fb.face(bottom, -math::kUp);
    return fb.finish("Cylinder");
}

MeshPtr cone(float radius, float height, int segments, const Palette& palette) {
    segments = std::max(segments, 3);
    FaceBuilder fb(palette);
    float h = height * 0.5f;
    float step = 2.0f * math::kPi / static_cast<float>(segments);
    std::vector<Vec3> base;
    Vec3 apex(0.0f, h, 0.0f);
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        Vec3 p0 = ring(radius, a0, -h), p1 = ring(radius, a1, -h);
        // The origin lies inside the cone, so the triangle's centroid, seen from there, points
        // outward.
        fb.face({p0, p1, apex}, (p0 + p1 + apex) / 3.0f);
        base.push_back(p0);
    }
    fb.face(base, -math::kUp);
    return fb.finish("Cone");
}

MeshPtr icosphere(float radius, int subdivisions, const Palette& palette) {
    // Each level quadruples the faces: 2 gives 320 triangles, the limit of 6 gives 81920.
    subdivisions = std::clamp(subdivisions, 0, 6);
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> pts = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : pts) p = glm::normalize(p);
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Remembers the midpoint of each split edge. The key is sorted, so the two faces on an
        // edge get one shared point whichever way they walk it.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            // Pushing the midpoint out to unit length is what rounds the shape; left on the chord,
            // it would only divide the flat faces.
            pts.push_back(glm::normalize(pts[a] + pts[b]));
            auto idx = static_cast<uint32_t>(pts.size() - 1);
            mids.emplace(key, idx);
            return idx;
        };
        std::vector<std::array<uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces.swap(next);
    }
    FaceBuilder fb(palette);
    for (const auto& f : faces) {
        Vec3 a = pts[f[0]] * radius, b = pts[f[1]] * radius, c = pts[f[2]] * radius;
        fb.face({a, b, c}, a + b + c);
    }
    return fb.finish("Icosphere");
}

MeshPtr capsule(float radius, float height, int segments, const Palette& palette) {
    segments = std::max(segments, 3);
    // At least a sphere's height, so `half` doesn't go negative: radius 0.5 and height 0.6 become
    // height 1 with half = 0.
    height = std::max(height, 2.0f * radius);
    float half = height * 0.5f - radius;  // centres of the two hemispheres
    int rings = std::max(2, segments / 4);  // latitude bands per hemisphere
    // Profile from the bottom pole to the top pole: (ring radius, y).
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -math::kPi * 0.5f + (math::kPi * 0.5f) * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
    }
    for (int i = 0; i <= rings; ++i) {
        float a = (math::kPi * 0.5f) * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
    }
    FaceBuilder fb(palette);
    float step = 2.0f * math::kPi / static_cast<float>(segments);
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        Vec2 lo = profile[k], hi = profile[k + 1];
        // With half = 0 the rims of the two hemispheres coincide; the empty band between them
        // would have no usable normal and would use up palette colours.
        if (std::abs(hi.y - lo.y) < 1e-6f && std::abs(hi.x - lo.x) < 1e-6f) continue;
        for (int i = 0; i < segments; ++i) {
            float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
            // The vertical part is how far the band lies past the nearer hemisphere centre. On the
            // straight part the clamp returns the same height, so only the horizontal part
            // remains.
            Vec3 outward = ring(1.0f, (a0 + a1) * 0.5f, 0.0f) * (lo.x + hi.x) +
                           Vec3(0.0f, (lo.y + hi.y) * 0.5f - std::clamp((lo.y + hi.y) * 0.5f, -half, half), 0.0f);
            std::vector<Vec3> quad;
            quad.push_back(ring(lo.x, a0, lo.y));
            // At a pole both corners fall on one point, so one is left out and the quad becomes a
            // triangle. The threshold absorbs the rounding of the cosine.
            if (lo.x > 1e-6f) quad.push_back(ring(lo.x, a1, lo.y));
            quad.push_back(ring(hi.x, a1, hi.y));
            if (hi.x > 1e-6f) quad.push_back(ring(hi.x, a0, hi.y));
            fb.face(std::move(quad), outward);
        }
    }
    return fb.finish("Capsule");
}

std::vector<uint32_t> triangulate(const std::vector<Vec2>& outline) {
    std::vector<uint32_t> out;
    size_t n = outline.size();
    if (n < 3) return out;
    float area = signedArea(outline);
    if (std::abs(area) < 1e-9f) return out;
    std::vector<uint32_t> idx(n);
    // A clockwise outline is walked backwards (3, 2, 1, 0 for four points), so the tests below can
    // assume counter-clockwise while the indices still refer to the caller's outline.
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(area > 0 ? i : n - 1 - i);
    // Counter-clockwise now; clip convex ears that hold no other vertex.
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            if (cross2(outline[a], outline[b], outline[c]) <= 0.0f) continue;
            bool empty = true;
            for (uint32_t j : idx) {
                if (j == a || j == b || j == c) continue;
                if (insideTriangle(outline[j], outline[a], outline[b], outline[c])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // No ear left, as can happen with a self-intersecting outline: the partial result is
        // dropped, since extrude() reads an empty list as failure.
        if (!clipped) return {};
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

MeshPtr extrude(const std::vector<Vec2>& outline, float depth, const Palette& palette) {
    FaceBuilder fb(palette);
    std::vector<uint32_t> tris = triangulate(outline);
    // Tested before the walls are added, so a rejected outline gives no faces at all rather than a
    // tube without caps.
    if (tris.empty()) return fb.finish("Extrusion");
    float h = depth * 0.5f;
    // Flips the edge normals for a clockwise outline. The counter-clockwise edge (0,0) to (1,0)
    // has e = (1, 0) and outward (0, -1), away from the polygon above it.
    float orient = signedArea(outline) > 0.0f ? 1.0f : -1.0f;
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % n];
        Vec2 e = b - a;
        // Outward edge normal of a counter-clockwise outline is (e.y, -e.x).
        Vec3 outward(e.y * orient, -e.x * orient, 0.0f);
        fb.face({{a.x, a.y, -h}, {b.x, b.y, -h}, {b.x, b.y, h}, {a.x, a.y, h}}, outward);
    }
    for (float side : {-1.0f, 1.0f}) {
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            std::vector<Vec3> tri;
            for (size_t k = 0; k < 3; ++k) tri.emplace_back(outline[tris[t + k]].x, outline[tris[t + k]].y, side * h);
            // Each cap triangle is a face of its own and takes the next palette colour. Both caps
            // use the same indices, and face() settles the winding.
            fb.face(std::move(tri), Vec3(0.0f, 0.0f, side));
        }
    }
    return fb.finish("Extrusion");
}

void paintFaces(Mesh& mesh, const std::function<Color(const FaceInfo&)>& fn) {
    if (mesh.colors.size() != mesh.vertices.size()) mesh.colors.assign(mesh.vertices.size(), Color::white());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
        Vec3 n = math::normalizeSafe(glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]));
        Color col = fn({static_cast<int>(t / 3), (mesh.vertices[a] + mesh.vertices[b] + mesh.vertices[c]) / 3.0f, n});
        mesh.colors[a] = mesh.colors[b] = mesh.colors[c] = col;
    }
    mesh.markModified();
}

}  // namespace vk::meshkit
