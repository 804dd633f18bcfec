/*
 * Computes where a UI element lies by walking up its parents. frame() is the core: it recurses to
 * the root canvas, which sets its own rect, and on the way back places each pivot inside the
 * parent's unscaled rect and then applies the accumulated scale. The other queries map points or
 * corners through that frame. Nothing is cached, so results follow the current fields at once, and
 * each call costs a walk up the hierarchy.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/ui/canvas.h"

namespace vk::ui {

namespace {

UiRect localRect(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, (1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y};
}

const RectTransform* parentRect(const RectTransform& rt) {
    GameObject* parent = rt.gameObject().parentObject();
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}

// A root canvas sets its own rect; everything else hangs from its parent.
const Canvas* ownRootCanvas(const RectTransform& rt) {
    const Canvas* c = rt.getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

void RectTransform::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

Vec2 RectTransform::size() const {
    if (const Canvas* c = ownRootCanvas(*this)) return c->size();
    const RectTransform* parent = parentRect(*this);
    // Without a parent rect the anchors have nothing to span, and the size is sizeDelta alone.
    Vec2 parentSize = parent ? parent->size() : Vec2{0.0f};
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

UiRect RectTransform::rect() const { return frame().local; }

RectTransform::Frame RectTransform::frame() const {
    Frame f;
    Vec3 s = transform().localScale();
    Vec2 scale{s.x, s.y};
    if (const Canvas* c = ownRootCanvas(*this)) {
        // A screen-space canvas spans the screen from its bottom-left corner;
        // a world-space one is centred on its pivot at the object's origin.
        if (c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
            f.local = {0.0f, 0.0f, c->size().x, c->size().y};
        } else {
            f.local = localRect(c->size(), pivot);
        }
        // The root's frame keeps origin 0 and scale 1: the object's own local scale is left out
        // here.
        return f;
    }
    const RectTransform* parent = parentRect(*this);
    Frame pf = parent ? parent->frame() : Frame{};
    Vec2 psize{pf.local.width(), pf.local.height()};
    Vec2 pmin = pf.local.min();
    Vec2 boxMin = pmin + anchorMin * psize;
    Vec2 boxMax = pmin + anchorMax * psize;
    Vec2 mySize = (anchorMax - anchorMin) * psize + sizeDelta;
    // Take a parent spanning 0 to 100, anchors 0.25 and 0.75, pivot 0.5 and sizeDelta -10. The box
    // is 25 to 75, the size 50 - 10 = 40 and the pivot lands at 50, so at scale 1 the element
    // covers 30 to 70.
    Vec2 pivotInParent = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
    // The parent's scale moves this pivot, but the element's own scale does not, since it acts
    // about the pivot.
    f.origin = pf.origin + pf.scale * pivotInParent;
    f.scale = pf.scale * scale;
    f.local = localRect(mySize, pivot);
    return f;
}

UiRect RectTransform::canvasRect() const {
    Frame f = frame();
    Vec2 a = f.origin + f.scale * f.local.min();
    Vec2 b = f.origin + f.scale * f.local.max();
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

UiRect RectTransform::screenRect() const {
    UiRect r = canvasRect();
    const Canvas* c = canvas();
    float k = c ? c->scaleFactor() : 1.0f;
    return {r.xMin * k, r.yMin * k, r.xMax * k, r.yMax * k};
}

Vec2 RectTransform::toCanvas(Vec2 local) const {
    Frame f = frame();
    return f.origin + f.scale * local;
}

Vec2 RectTransform::screenToLocal(Vec2 screenPos) const {
    Frame f = frame();
    const Canvas* c = canvas();
    // A scale factor that is not positive is taken as 1 to keep the division valid.
    float k = c && c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
    Vec2 p = screenPos / k - f.origin;
    return {f.scale.x != 0.0f ? p.x / f.scale.x : 0.0f, f.scale.y != 0.0f ? p.y / f.scale.y : 0.0f};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas: the last one found, the outermost, wins over
    // nested ones.
    for (const GameObject* g = &gameObject(); g; g = g->parentObject())
        if (Canvas* c = g->getComponent<Canvas>()) found = c;
    return found;
}

}  // namespace vk::ui
