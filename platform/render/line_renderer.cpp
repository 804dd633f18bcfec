/*
 * Supplies world-space points and bounds for two kinds of line: one whose points callers set, one
 * that records its object's path. The second ages its points on its own clock, which moves only in
 * lateUpdate.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace vk {

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0) return;
    // Writing past the end fills the gap too: with one point stored, index 3 sets points 1 to 3 to
    // p.
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1, p);
    positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(n, 0)), Vec3(0.0f)); }

std::vector<Vec3> LineRenderer::worldPoints() const {
    std::vector<Vec3> out;
    out.reserve(positions.size() + 1);
    for (const Vec3& p : positions) out.push_back(useWorldSpace ? p : transform().transformPoint(p));
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

bool LineRenderer::worldBounds(Bounds& out) const {
    bool first = true;
    for (const Vec3& p : positions) growBounds(out, first, useWorldSpace ? p : transform().transformPoint(p));
    // With no points, this returns false and leaves out untouched.
    return !first;
}

bool TrailRenderer::worldBounds(Bounds& out) const {
    bool first = true;
    for (const Point& p : points_) growBounds(out, first, p.position);
    return !first;
}

void TrailRenderer::onEnable() {
    list();
    // Points kept from before would join the old place to the new one.
    points_.clear();
}

void TrailRenderer::lateUpdate() {
    clock_ += Time::deltaTime();
    float life = std::max(time, 0.0f);
    std::erase_if(points_, [&](const Point& p) { return clock_ - p.born > life; });
    if (!emitting) return;
    Vec3 here = transform().position();
    // The newest point rides with the object until it is far enough from
    // the one before it to stay behind.
    if (points_.size() >= 2) {
        const Point& prev = points_[points_.size() - 2];
        // Tests the spacing stored last update, not here: with a minimum of 0.1, a newest point
        // stored 0.12 away stays and another is pushed.
        if (glm::distance(prev.position, points_.back().position) < minVertexDistance) {
            points_.back() = {here, clock_};
            return;
        }
    }
    points_.push_back({here, clock_});
}

}  // namespace vk
