/*
 * Draws a rect as two triangles that share the diagonal from a to c, both counter-clockwise with y
 * up, and finds a graphic's layout on its own object.
 */
#include "platform/ui/graphic.h"

namespace vk::ui {

void UiMesh::addQuad(const UiRect& r, const UiRect& uv, Color32 color) {
    uint32_t a = addVertex({r.xMin, r.yMin}, {uv.xMin, uv.yMin}, color);
    uint32_t b = addVertex({r.xMax, r.yMin}, {uv.xMax, uv.yMin}, color);
    uint32_t c = addVertex({r.xMax, r.yMax}, {uv.xMax, uv.yMax}, color);
    uint32_t d = addVertex({r.xMin, r.yMax}, {uv.xMin, uv.yMax}, color);
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

}  // namespace vk::ui
