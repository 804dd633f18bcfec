/*
 * Builds an inward-facing sphere with vertex colours and hangs it under the component's object as
 * an unlit mesh. awake() picks the radius and passes the colours to makeDome(), which bakes them
 * into the vertices, so changing the colour fields afterwards does not alter an existing dome.
 */
#include "platform/render/sky_gradient.h"

#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace vk {

namespace {

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Clamps, then eases with zero slope at both ends, so no visible crease forms where the blend
// starts or stops. An input of 0.25 gives 0.15625.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

MeshPtr SkyGradient::makeDome(float radius, int segments, int rings, const Color& top, const Color& horizon,
                              const Color& bottom, float spread) {
    // Fewer than three segments cannot enclose a volume, and the lower limit on `spread` keeps the
    // divisions below away from zero.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    spread = std::max(spread, 1.0f);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "SkyDome";
    // Shared vertices so the colours blend smoothly across the faces.
    for (int r = 0; r <= rings; ++r) {
        // Rows run from +90 degrees at the top pole to -90 at the bottom. With a spread of 40, a
        // row at 20 degrees is an even mix, and rows from 40 upwards are fully `top`.
        float elevation = 90.0f - 180.0f * static_cast<float>(r) / static_cast<float>(rings);
        float e = elevation * math::kDeg2Rad;
        Color c = elevation >= 0.0f ? mix(horizon, top, smooth(elevation / spread))
                                    : mix(horizon, bottom, smooth(-elevation / spread));
        // The inclusive bound repeats the first column at the seam, so a row has segments + 1
        // vertices, the stride that `at` uses. 32 segments and 24 rings give 33 * 25 = 825
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 dir{std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
            mesh->vertices.push_back(dir * radius);
            mesh->normals.push_back(-dir);
            mesh->colors.push_back(c);
        }
    }
    auto at = [segments](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Clockwise seen from the centre, which is where the dome is seen from.
            uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c, b, d, c});
        }
    }
    mesh->recalculateBounds();
    return mesh;
}

void SkyGradient::awake() {
    float radius = 500.0f;
    // The radius stays below the far distance so the dome is not clipped: a far plane at 1000
    // gives 900. Without a camera on the same object, 500 is used.
    if (auto* cam = getComponent<Camera>()) radius = cam->farClipPlane * 0.9f;
    GameObject& sky = gameObject().scene().createObject("Sky", &transform());
    sky.setLayer(gameObject().layer());
    // Centres the dome on this object and aligns their axes, so elevation follows the object's own
    // up direction.
    sky.transform().setLocalPosition(Vec3(0.0f));
    sky.transform().setLocalRotation(math::kIdentity);
    auto* r = sky.addComponent<MeshRenderer>();
    r->mesh = makeDome(radius, 32, 24, topColor, horizonColor, bottomColor, spread);
    auto mat = makeMaterial("Sky", Color::white());
    mat->unlit = true;
    r->setMaterial(mat);
    r->shadowCastingMode = ShadowCastingMode::Off;
    r->receiveShadows = false;
}

}  // namespace vk
