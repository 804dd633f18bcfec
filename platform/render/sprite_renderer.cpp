/*
 * Bounds a sprite by transforming its four corners to world space, since under rotation any corner
 * may be the outermost.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/transform.h"

namespace vk {

bool SpriteRenderer::worldBounds(Bounds& out) const {
    const Transform& t = transform();
    // A size of (2, 1) with pivot (0.5, 0.5) spans (-1, -0.5) to (1, 0.5).
    Vec2 lo = -pivot * size, hi = (Vec2(1.0f) - pivot) * size;
    bool first = true;
    for (Vec2 c : {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}) growBounds(out, first, t.transformPoint({c.x, c.y, 0.0f}));
    return true;
}

}  // namespace vk
