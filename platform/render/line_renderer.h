// LineRenderer draws a polyline as a camera-facing ribbon whose width and
// colour run from the start values to the end values along it.
// TrailRenderer records the path of its object (a point whenever it has
// moved minVertexDistance, each point living `time` seconds) and draws that
// path the same way, fading from the newest point to the oldest. Both keep
// their points on the CPU, so trails advance headless as well. Colours are
// multiplied by the material's colour.
#pragma once

#include <vector>

#include "platform/render/color.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace vk {

class LineRenderer : public Renderer, public Listed<LineRenderer> {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    void setPosition(int index, const Vec3& p);
    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);
    // The points in world space, in order (the first again at the end when looped).
    std::vector<Vec3> worldPoints() const;

    bool worldBounds(Bounds& out) const override;

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }
};

class TrailRenderer : public Renderer, public Listed<TrailRenderer> {
public:
    float time = 1.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;

    struct Point {
        Vec3 position;
        float born;  // trail time at which it was recorded
    };
    // Oldest first; the last entry follows the object.
    const std::vector<Point>& points() const { return points_; }
    float age(const Point& p) const { return clock_ - p.born; }
    void clear() { points_.clear(); }

    bool worldBounds(Bounds& out) const override;

    void onEnable() override;
    void onDisable() override { unlist(); }
    void lateUpdate() override;

private:
    std::vector<Point> points_;
    float clock_ = 0.0f;
};

}  // namespace vk
