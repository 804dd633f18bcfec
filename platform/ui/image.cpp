/*
 * Turns a sprite and its fill settings into triangles, and decides whether a point falls on the
 * filled part. For filled images populate and hitTest both narrow the rect through drawnRect and
 * clamp the amount alike, so a change to one must be repeated in the other or hits stop matching
 * the picture. Bars are single cropped quads. Pies are fans: sweep measures the angles, turn makes
 * them directions again and onEdge carries those out to the rect.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vk::ui {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Vec2 radialStart(int origin) {
    switch (origin) {
        case Image::Origin360Right: return {1.0f, 0.0f};
        case Image::Origin360Top: return {0.0f, 1.0f};
        case Image::Origin360Left: return {-1.0f, 0.0f};
        default: return {0.0f, -1.0f};
    }
}

// The angle from `from` to `to`, turning clockwise (screen y up) or not, in [0, 2 pi).
float sweep(Vec2 from, Vec2 to, bool clockwise) {
    // Cross and dot carry the same length factor, so neither vector needs normalising. Clockwise
    // from up (0, 1) to right (1, 0) the cross is -1, negated to 1, and the dot is 0, which gives
    // pi / 2.
    float cross = from.x * to.y - from.y * to.x;
    float dot = from.x * to.x + from.y * to.y;
    float a = std::atan2(clockwise ? -cross : cross, dot);
    return a < 0.0f ? a + kTwoPi : a;
}

// Undoes sweep: turning `from` by the angle it returned, in the same sense, gives the direction of
// `to`.
Vec2 turn(Vec2 v, float angle, bool clockwise) {
    float c = std::cos(angle), s = std::sin(angle);
    return clockwise ? Vec2{v.x * c + v.y * s, -v.x * s + v.y * c} : Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where a ray from the centre leaves the rect.
Vec2 onEdge(Vec2 centre, Vec2 half, Vec2 dir) {
    // A direction almost parallel to an axis never meets the sides across that axis; infinity
    // leaves the choice to the other one and avoids a division by nearly zero.
    float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY;
    float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY;
    return centre + dir * std::min(tx, ty);
}

Vec2 uvAt(const UiRect& r, Vec2 p) {
    return {r.width() > 0 ? (p.x - r.xMin) / r.width() : 0.0f, r.height() > 0 ? (p.y - r.yMin) / r.height() : 0.0f};
}

}  // namespace

// A 200 by 100 sprite in a 100 by 100 rect has aspect 2: the width stays 100, the height becomes
// 50, and with the pivot in the middle y runs from -25 to 25.
UiRect Image::drawnRect(const UiRect& rect) const {
    if (!preserveAspect) return rect;
    const vk::Image* img = ImageStore::global().get(sprite);
    if (!img || img->width <= 0 || img->height <= 0 || rect.width() <= 0 || rect.height() <= 0) return rect;
    float aspect = static_cast<float>(img->width) / static_cast<float>(img->height);
    float w = rect.width(), h = rect.height();
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    // The spare room is shared out around the pivot (the local origin).
    float px = rect.width() > 0 ? -rect.xMin / rect.width() : 0.5f;
    float py = rect.height() > 0 ? -rect.yMin / rect.height() : 0.5f;
    float x0 = rect.xMin + (rect.width() - w) * px;
    float y0 = rect.yMin + (rect.height() - h) * py;
    return {x0, y0, x0 + w, y0 + h};
}

void Image::populate(UiMesh& mesh, const UiRect& rect, const Color& modulate) {
    const UiRect r = drawnRect(rect);
    const Color32 c = toColor32(color * modulate);
    mesh.setImage(ImageStore::global().get(sprite) ? sprite : ImageStore::kWhite, false);
    if (type == Type::Simple) {
        mesh.addQuad(r, {0, 0, 1, 1}, c);
        return;
    }
    // std::clamp lets NaN through, so an amount that is not finite counts as empty.
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f || r.width() <= 0.0f || r.height() <= 0.0f) return;

    if (fillMethod == FillMethod::Horizontal) {
        // Position and texture are cut by the same share, so the sprite is uncovered rather than
        // squeezed: at 0.25 from the left, u runs from 0 to 0.25.
        float w = r.width() * amount;
        if (fillOrigin == Right)
            mesh.addQuad({r.xMax - w, r.yMin, r.xMax, r.yMax}, {1.0f - amount, 0, 1, 1}, c);
        else
            mesh.addQuad({r.xMin, r.yMin, r.xMin + w, r.yMax}, {0, 0, amount, 1}, c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height() * amount;
        if (fillOrigin == Top)
            mesh.addQuad({r.xMin, r.yMax - h, r.xMax, r.yMax}, {0, 1.0f - amount, 1, 1}, c);
        else
            mesh.addQuad({r.xMin, r.yMin, r.xMax, r.yMin + h}, {0, 0, 1, amount}, c);
        return;
    }

    // Radial360: a fan from the centre over the edge points from the start
    // direction to the end angle, with the corners in between so the pie
    // keeps the rect's outline.
    const Vec2 centre = r.center();
    const Vec2 half{r.width() * 0.5f, r.height() * 0.5f};
    const Vec2 start = radialStart(fillOrigin);
    const float end = amount * kTwoPi;
    std::vector<float> angles{0.0f};
    // In a square, a clockwise quarter from the bottom ends at pi / 2, and only the bottom-left
    // corner, at pi / 4, lies before that. The angles 0, pi / 4 and pi / 2 then give two triangles
    // that fill the corner square.
    for (Vec2 corner : {Vec2{half.x, half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, -half.y}, Vec2{-half.x, half.y}}) {
        float a = sweep(start, corner, fillClockwise);
        if (a > 0.0f && a < end) angles.push_back(a);
    }
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    const uint32_t hub = mesh.addVertex(centre, uvAt(r, centre), c);
    uint32_t previous = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        Vec2 p = onEdge(centre, half, turn(start, angles[i], fillClockwise));
        uint32_t v = mesh.addVertex(p, uvAt(r, p), c);
        if (i > 0) {
            // Clockwise points arrive in the opposite order, so the last two are swapped to keep
            // the winding of addQuad.
            if (fillClockwise)
                mesh.addTriangle(hub, v, previous);
            else
                mesh.addTriangle(hub, previous, v);
        }
        previous = v;
    }
}

bool Image::hitTest(Vec2 local) const {
    if (type == Type::Simple) return true;
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    const RectTransform* rt = rectTransform();
    if (!rt) return amount > 0.0f;
    const UiRect r = drawnRect(rt->rect());
    if (!r.contains(local) || amount <= 0.0f) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == Right ? local.x >= r.xMax - r.width() * amount : local.x <= r.xMin + r.width() * amount;
        case FillMethod::Vertical:
            return fillOrigin == Top ? local.y >= r.yMax - r.height() * amount : local.y <= r.yMin + r.height() * amount;
        case FillMethod::Radial360: {
            Vec2 d = local - r.center();
            // The exact centre has no direction to measure; it belongs to any pie that is not
            // empty.
            if (d.x == 0.0f && d.y == 0.0f) return true;
            return sweep(radialStart(fillOrigin), d, fillClockwise) <= amount * kTwoPi;
        }
    }
    return true;
}

}  // namespace vk::ui
