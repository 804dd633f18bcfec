/*
 * Picks and orders the enabled cameras and converts points between world, viewport and screen
 * space. Screen conversions go through viewport space, and the projection and its inverse share
 * the same field-of-view limits, so points survive a round trip. Results follow the current screen
 * size and transform, since nothing is cached.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/render/screen.h"

namespace vk {

Camera* Camera::main() {
    std::vector<Camera*> cams = allCameras();
    for (Camera* c : cams)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

namespace {

std::vector<Camera*> inDrawingOrder(const std::vector<Camera*>& listed) {
    std::vector<Camera*> cams(listed.begin(), listed.end());
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        // Equal depths fall back to the id index, which keeps the drawing order the same from
        // frame to frame.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->id().index < b->id().index;
    });
    return cams;
}

}  // namespace

std::vector<Camera*> Camera::allCameras() { return inDrawingOrder(all()); }

std::vector<Camera*> Camera::allCameras(const Scene& scene) { return inDrawingOrder(all(scene)); }

int Camera::pixelWidth() const {
    // At least one pixel, so that aspect() and screenToViewport() never divide by zero.
    return std::max(1, static_cast<int>(std::lround(rect.width * static_cast<float>(Screen::width()))));
}

int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.height * static_cast<float>(Screen::height()))));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only; the object's scale must not stretch the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1e-2f, 179.0f) * math::kDeg2Rad, aspect(), n, f);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is the distance along the forward axis, zero in the camera's own plane. The
    // replacement avoids a division by zero. Behind the camera w is negative, which mirrors x and
    // y, so callers should check that z is positive.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& vp) const {
    float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
    Vec3 local;
    if (orthographic) {
        local = {x * orthographicSize * aspect(), y * orthographicSize, vp.z};
    } else {
        // Half the view height at distance 1. With 60 degrees it is about 0.577, so at distance 10
        // the top edge lies 5.77 units above the axis.
        float t = std::tan(std::clamp(fieldOfView, 1e-2f, 179.0f) * math::kDeg2Rad * 0.5f);
        local = {x * vp.z * t * aspect(), y * vp.z * t, vp.z};
    }
    const Transform& tr = transform();
    return tr.position() + math::rotate(tr.rotation(), local);
}

Vec3 Camera::screenToViewport(const Vec3& s) const {
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // With an 800 pixel screen and a rect of x 0.5 and width 0.5, pixel 600 gives (600 - 400) /
    // 400 = 0.5.
    return {(s.x - rect.x * W) / static_cast<float>(pixelWidth()), (s.y - rect.y * H) / static_cast<float>(pixelHeight()),
            s.z};
}

Vec3 Camera::viewportToScreen(const Vec3& v) const {
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    return {rect.x * W + v.x * static_cast<float>(pixelWidth()), rect.y * H + v.y * static_cast<float>(pixelHeight()),
            v.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return viewportToScreen(worldToViewportPoint(world)); }

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const { return viewportToWorldPoint(screenToViewport(screen)); }

Ray Camera::viewportPointToRay(const Vec3& vp) const {
    // The near distance must stay above zero: at zero a perspective origin would coincide with the
    // camera and leave no direction.
    float n = std::max(nearClipPlane, 1e-4f);
    Vec3 origin = viewportToWorldPoint({vp.x, vp.y, n});
    // Orthographic rays are parallel; perspective rays fan out from the camera position. Distances
    // along the ray count from the near plane.
    Vec3 dir = orthographic ? transform().forward() : math::normalizeSafe(origin - transform().position());
    return {origin, dir};
}

Ray Camera::screenPointToRay(const Vec3& screen) const { return viewportPointToRay(screenToViewport(screen)); }

}  // namespace vk
