// WorldText: text standing in the world, drawn with the UI's bundled font.
// It is laid out in the object's XY plane, `characterSize` world units per
// line, aligned on the object's position by `anchor`, and reads correctly
// from a camera on the object's -Z side (looking along its +Z). Its colour
// is multiplied by the material's colour.
#pragma once

#include <string>
#include <vector>

#include "platform/image/image_store.h"
#include "platform/render/color.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/ui/font.h"

namespace vk {

class WorldText : public Renderer, public Listed<WorldText> {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 0.5f;  // world units per line
    bool bold = false;
    ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter;

    struct Quad {
        float x0, y0, x1, y1;  // local units, y up
        float u0, v0, u1, v1;
        Color color;
    };
    // The glyph quads in local space; returns the atlas image they sample
    // (white with no quads when the font is missing).
    ImageStore::Id layoutQuads(std::vector<Quad>& out) const;

    bool worldBounds(Bounds& out) const override;

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }
};

}  // namespace vk
