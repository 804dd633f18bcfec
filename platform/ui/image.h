// Image: a sprite (an ImageStore id; the white image when none) drawn over
// the element's rect in its colour. Filled images show only a share of the
// sprite, fillAmount in 0..1: a bar that grows from one edge (Horizontal,
// Vertical) or a pie that opens clockwise or counter-clockwise from one side
// (Radial360), the way cooldowns and hit points are shown.
#pragma once

#include "platform/ui/graphic.h"

namespace vk::ui {

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
    // Radial360: Bottom 0, Right 1, Top 2, Left 3 (where the pie starts).
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    ImageStore::Id sprite = ImageStore::kWhite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Keeps the sprite's width to height ratio inside the rect (centred).
    bool preserveAspect = false;

    void populate(UiMesh& mesh, const UiRect& rect, const Color& modulate) override;
    // Transparent parts of a filled image are not hit.
    bool hitTest(Vec2 local) const override;

private:
    UiRect drawnRect(const UiRect& rect) const;
};

}  // namespace vk::ui
