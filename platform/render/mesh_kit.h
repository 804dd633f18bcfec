// The procedural mesh kit: the primitives the game's art is built from.
// Every mesh is flat-shaded (each triangle has its own three vertices and
// its face normal) and centred on the origin; faces wind clockwise seen from
// outside, which is what the renderer culls against. Colours come from a
// palette cycled face by face (a box face, a cylinder side, a sphere
// triangle); paintFaces() recolours a mesh afterwards, e.g. by height for a
// planet's terrain.
#pragma once

#include <functional>
#include <vector>

#include "platform/render/mesh.h"

namespace vk::meshkit {

using Palette = std::vector<Color>;

// Axis-aligned box of the given full size; six faces in the order
// +X, -X, +Y, -Y, +Z, -Z.
MeshPtr box(const Vec3& size = Vec3(1.0f), const Palette& palette = {});
// Along Y, from -height/2 to +height/2; `segments` sides then the top and
// bottom caps. Fewer than 3 segments is taken as 3.
MeshPtr cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16, const Palette& palette = {});
// Base at -height/2, apex at +height/2; `segments` sides then the base.
MeshPtr cone(float radius = 0.5f, float height = 1.0f, int segments = 16, const Palette& palette = {});
// 20 * 4^subdivisions triangles on a sphere of the given radius.
// Subdivisions are clamped to 0..6.
MeshPtr icosphere(float radius = 0.5f, int subdivisions = 2, const Palette& palette = {});
// Along Y with a total height (caps included) of max(height, 2 * radius).
MeshPtr capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, const Palette& palette = {});
// A simple polygon in the XY plane (either winding, at least three points,
// not self-intersecting) extruded along Z from -depth/2 to +depth/2. Faces:
// one per outline edge, then the front (-Z) and back (+Z) caps. An invalid
// outline gives an empty mesh.
MeshPtr extrude(const std::vector<Vec2>& outline, float depth = 1.0f, const Palette& palette = {});

struct FaceInfo {
    int index;      // triangle index
    Vec3 centroid;  // local space
    Vec3 normal;
};
// Sets the colour of every triangle from fn.
void paintFaces(Mesh& mesh, const std::function<Color(const FaceInfo&)>& fn);

// Triangulates a simple polygon (ear clipping); indices into `outline`,
// counter-clockwise triangles. Empty when the polygon is degenerate.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& outline);

}  // namespace vk::meshkit
