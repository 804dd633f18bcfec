// RectTransform: the 2D layout of a UI element, kept beside the object's
// Transform. The Transform still owns the hierarchy (parent, sibling order,
// which is draw and hit-test order) and the scale: the x and y of its local
// scale scale the element about its pivot, so scale tweens work on widgets.
// Its local position and rotation are not used by the UI; the rect is
// placed by anchors, pivot, anchored position and size delta relative to
// the parent's rect (or the canvas for the canvas object itself).
//
// Units are canvas units: the screen in pixels divided by the canvas's
// scale factor (see CanvasScaler), origin bottom-left, y up.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vk::ui {

class Canvas;

struct UiRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vec2 min() const { return {xMin, yMin}; }
    Vec2 max() const { return {xMax, yMax}; }
    Vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    // Edges included: a point on the boundary is inside.
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Anchors on the parent's corners and no offsets: fills the parent.
    void stretch();

    // Size from the parent's size, the anchors and sizeDelta (unscaled).
    Vec2 size() const;
    // The rect in its own unscaled space, the pivot at the origin.
    UiRect rect() const;
    // The rect in canvas units, the scales of this element and its parents applied.
    UiRect canvasRect() const;
    // The rect in screen pixels (canvas units times the canvas's scale factor).
    UiRect screenRect() const;
    // Where a point of rect() lands in canvas units.
    Vec2 toCanvas(Vec2 local) const;
    // The point of rect() under a screen point (a stick's knob follows the
    // pointer with this). A zero scale maps everything to the pivot.
    Vec2 screenToLocal(Vec2 screenPos) const;

    // The root canvas above (or on) this object, or null.
    Canvas* canvas() const;

    // The mapping from this element's local space to canvas units: a point
    // p of rect() lands at origin + scale * p.
    struct Frame {
        Vec2 origin{0.0f};
        Vec2 scale{1.0f};
        UiRect local;
    };
    Frame frame() const;
};

}  // namespace vk::ui
