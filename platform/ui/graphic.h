// Graphic: the base of every visible widget (Image, Text). It has a colour
// and decides whether it can be hit by the pointer (raycastTarget). Drawing
// is done by populate(), which writes the widget's triangles, in canvas
// units, into the mesh the UI system hands it.
#pragma once

#include "platform/core/component.h"
#include "platform/image/image_store.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"

namespace vk::ui {

// The triangles one graphic adds to a canvas's draw list. Vertices are in
// the graphic's local space (its rect(), pivot at 0); the UI system maps
// them to the canvas and merges consecutive runs that share an image.
class UiMesh {
public:
    virtual ~UiMesh() = default;
    // Starts a run of triangles drawn with `image`.
    virtual void setImage(ImageStore::Id image, bool alphaOnly) = 0;
    // Returns the index of the new vertex within this graphic's vertices.
    virtual uint32_t addVertex(Vec2 position, Vec2 uv, Color32 color) = 0;
    virtual void addTriangle(uint32_t a, uint32_t b, uint32_t c) = 0;
    // Two triangles over a rect with a uv rect; corners bottom-left first.
    void addQuad(const UiRect& r, const UiRect& uv, Color32 color);
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Multiplies the colour while drawing; set by the Selectable that uses
    // this graphic as its target (tint transitions).
    Color tint = Color::white();

    RectTransform* rectTransform() const;

    // Writes the widget's triangles over `rect` (its rect()). `modulate`
    // is the tint with the alpha of the canvas groups above; the graphic
    // multiplies its own colours by it.
    virtual void populate(UiMesh& mesh, const UiRect& rect, const Color& modulate) = 0;
    // True when the point (in the graphic's local space) counts as a hit.
    virtual bool hitTest(Vec2 /*local*/) const { return true; }
};

}  // namespace vk::ui
