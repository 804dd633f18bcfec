// Camera: a perspective (or orthographic) view of the scene. Cameras draw
// in ascending `depth`; each clears as its clearFlags say and draws only the
// layers set in cullingMask. Screen points are pixels with the origin at
// the bottom-left corner, y up; worldToScreenPoint gives (x, y, distance in
// front of the camera along its forward axis).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/ray.h"
#include "platform/render/render_list.h"

namespace vk {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component, public Listed<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    uint32_t cullingMask = 0xffffffffu;
    float depth = 0.0f;
    // Normalised viewport: (x, y, width, height) in 0..1 of the screen.
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    } rect;

    // The current engine's enabled camera tagged "MainCamera", else its
    // first enabled one by depth; null when there is none.
    static Camera* main();
    // The current engine's enabled cameras in drawing order (ascending
    // depth, then creation).
    static std::vector<Camera*> allCameras();
    // The same for the engine that runs `scene`.
    static std::vector<Camera*> allCameras(const Scene& scene);

    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to view space: the camera at the origin looking along +Z, +Y up.
    glm::mat4 worldToCameraMatrix() const;
    // View space to clip space (OpenGL depth range -1..1).
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 worldToScreenPoint(const Vec3& world) const;
    // (x, y) in pixels, z the distance in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // Viewport points are 0..1 across the camera's rect.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(const Vec3& screen) const;
    Ray viewportPointToRay(const Vec3& viewport) const;

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }

private:
    Vec3 screenToViewport(const Vec3& screen) const;
    Vec3 viewportToScreen(const Vec3& viewport) const;
};

}  // namespace vk
