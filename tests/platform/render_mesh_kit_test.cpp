/*
 * Builds meshes with the mesh kit and checks their geometry without rendering them. A table of
 * primitives goes through one shared test for triangle count, enclosed volume, and normals that
 * agree with the winding. Separate tests cover box bounds and face order, outlines that enclose no
 * area, and recolouring by face. Triangles are read as groups of three indices into the vertex,
 * normal and colour arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "platform/render/mesh_kit.h"

namespace {

using vk::Vec2;
using vk::Vec3;
namespace kit = vk::meshkit;

// Signed volume by the divergence theorem: positive only when every face
// winds the way the renderer expects (clockwise seen from outside).
float signedVolume(const vk::Mesh& m) {
    double v = 0.0;
    // Written as t + 2 < size so that an empty list or an incomplete last group is never read;
    // size - 2 would wrap around on an empty list.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vec3& a = m.vertices[m.triangles[t]];
        const Vec3& b = m.vertices[m.triangles[t + 1]];
        const Vec3& c = m.vertices[m.triangles[t + 2]];
        // Each triangle forms a tetrahedron with the origin, and this is its signed volume. Parts
        // lying outside the solid cancel out over a closed surface.
        v += glm::dot(a, glm::cross(b - a, c - a)) / 6.0;
    }
    return static_cast<float>(v);
}

// Counter-clockwise: a 2 by 1 foot plus a 1 by 2 upright. The corner at (1, 1) bends inwards, so a
// simple fan from any vertex would not do.
const std::vector<Vec2> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 4, concave

struct Case {
    std::string name;
    std::function<vk::MeshPtr()> make;
    size_t triangles;
    float volume;     // expected, or negative: only check the sign
    float tolerance;  // relative
};

// Counts are written as side plus caps. A cylinder of 16 segments has 16 * 2 side triangles and
// two caps of 14, 60 in all; one segment is raised to three. Each icosphere level splits a
// triangle into four, so level 3 has 20 * 64 = 1280. The capsule's height includes its caps: 2
// less two radii of 0.5 leaves a cylinder of length 1.
std::vector<Case> cases() {
    constexpr float pi = 3.14159265f;
    return {
        {"box", [] { return kit::box({1, 2, 3}); }, 12, 6.0f, 1e-5f},
        {"cylinder", [] { return kit::cylinder(0.5f, 2.0f, 16); }, 16 * 2 + 2 * 14, pi * 0.25f * 2.0f, 0.03f},
        {"cylinder with too few segments", [] { return kit::cylinder(1.0f, 1.0f, 1); }, 3 * 2 + 2, -1, 0},
        {"cone", [] { return kit::cone(1.0f, 3.0f, 24); }, 24 + 22, pi * 1.0f * 3.0f / 3.0f, 0.02f},
        {"icosahedron", [] { return kit::icosphere(1.0f, 0); }, 20, -1, 0},
        {"icosphere 3", [] { return kit::icosphere(2.0f, 3); }, 20 * 64, 4.0f / 3.0f * pi * 8.0f, 0.03f},
        // Four latitude bands per cap: a pole fan, three rings, then the side.
        {"capsule", [] { return kit::capsule(0.5f, 2.0f, 16); }, 16 + 16 + 7 * 32,
         pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 0.06f},
        {"L extrusion", [] { return kit::extrude(kLShape, 0.5f); }, 6 * 2 + 2 * 4, 4.0f * 0.5f, 1e-5f},
        {"L extrusion, clockwise outline",
         [] { return kit::extrude(std::vector<Vec2>(kLShape.rbegin(), kLShape.rend()), 0.5f); }, 6 * 2 + 2 * 4,
         4.0f * 0.5f, 1e-5f},
    };
}

TEST(RenderMeshKit, PrimitivesAreClosedOutwardFacingAndFlatShaded) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        vk::MeshPtr m = c.make();
        ASSERT_TRUE(m);
        if (c.triangles) {
            EXPECT_EQ(m->triangleCount(), c.triangles);
        }
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->colors.size(), m->vertices.size());
        float vol = signedVolume(*m);
        EXPECT_GT(vol, 0.0f);
        if (c.volume > 0) {
            // The tolerance is relative because flat facets enclose less than the round shape.
            // Sixteen segments give a circle about 97.5% of its area, which fits within the
            // cylinder's 3%.
            EXPECT_NEAR(vol, c.volume, c.volume * std::max(c.tolerance, 1e-5f));
        }
        // Every vertex normal is its triangle's unit face normal, following the winding.
        for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
            uint32_t a = m->triangles[t], b = m->triangles[t + 1], cc = m->triangles[t + 2];
            Vec3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[cc] - m->vertices[a]);
            // A triangle with almost no area has no dependable direction, and normalizing a zero
            // vector would give NaN.
            if (glm::length(face) < 1e-8f) continue;
            face = glm::normalize(face);
            for (uint32_t i : {a, b, cc}) {
                EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
                // Fails if neighbouring faces at an angle share a vertex with an averaged normal,
                // which is what flat shading rules out.
                EXPECT_GT(glm::dot(m->normals[i], face), 0.999f) << "triangle " << t / 3;
            }
        }
    }
}

TEST(RenderMeshKit, BoundsAndFaceOrder) {
    vk::MeshPtr m = kit::box({2, 4, 6}, {vk::rgb(1, 0, 0), vk::rgb(0, 1, 0)});
    // Extents are half the size: 2, 4, 6 becomes 1, 2, 3.
    EXPECT_EQ(m->bounds().extents, Vec3(1, 2, 3));
    EXPECT_EQ(m->bounds().center, Vec3(0));
    // Faces +X, -X, +Y, ... with the palette cycled per face (four vertices each).
    EXPECT_EQ(m->normals[0], Vec3(1, 0, 0));
    EXPECT_EQ(m->normals[4], Vec3(-1, 0, 0));
    EXPECT_EQ(m->colors[0], vk::rgb(1, 0, 0));
    EXPECT_EQ(m->colors[4], vk::rgb(0, 1, 0));
    // Vertex 8 opens the third face, where the palette of two colours starts over.
    EXPECT_EQ(m->colors[8], vk::rgb(1, 0, 0));
    vk::MeshPtr s = kit::icosphere(3.0f, 2);
    // The midpoints added by subdividing must be pushed out to the radius, or they would lie
    // inside the sphere.
    for (const Vec3& v : s->vertices) EXPECT_NEAR(glm::length(v), 3.0f, 1e-4f);
}

TEST(RenderMeshKit, BadOutlinesGiveEmptyMeshes) {
    // No points, too few points, and three points on one line: none encloses an area.
    for (const std::vector<Vec2>& outline :
         {std::vector<Vec2>{}, std::vector<Vec2>{{0, 0}, {1, 0}}, std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}}) {
        vk::MeshPtr m = kit::extrude(outline, 1.0f);
        // The result is an empty mesh and not a null pointer, so it can be used without a check.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->triangleCount(), 0u);
        EXPECT_TRUE(kit::triangulate(outline).empty());
    }
}

TEST(RenderMeshKit, PaintFacesColoursEachTriangle) {
    vk::MeshPtr m = kit::icosphere(1.0f, 1);
    uint64_t before = m->version();
    kit::paintFaces(*m, [](const kit::FaceInfo& f) { return f.normal.y > 0 ? vk::rgb(1, 1, 1) : vk::rgb(0, 0, 0); });
    // The version has to rise with the colours, since it is how a change to the mesh can be
    // noticed.
    EXPECT_GT(m->version(), before);
    for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
        // The sum of the corners, three times the centre; only the sign and rough size of y matter
        // here.
        Vec3 c = (m->vertices[m->triangles[t]] + m->vertices[m->triangles[t + 1]] + m->vertices[m->triangles[t + 2]]);
        const vk::Color& col = m->colors[m->triangles[t]];
        EXPECT_EQ(col, m->colors[m->triangles[t + 2]]);
        // Leaves out triangles near the equator, where the face normal's y is close to zero and
        // rounding could pick either colour.
        if (std::abs(c.y) > 0.3f) {
            EXPECT_EQ(col.r, c.y > 0 ? 1.0f : 0.0f);
        }
    }
}

}  // namespace
