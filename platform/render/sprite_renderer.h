// SpriteRenderer: a textured quad in the object's XY plane (facing its -Z,
// towards a camera behind it), `size` world units large around `pivot`
// (0..1 of the size), tinted by `color` times its material's colour. Drawn
// with the transparent things.
#pragma once

#include "platform/image/image_store.h"
#include "platform/render/color.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace vk {

class SpriteRenderer : public Renderer, public Listed<SpriteRenderer> {
public:
    ImageStore::Id sprite = ImageStore::kWhite;
    Color color = Color::white();
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;

    bool worldBounds(Bounds& out) const override;

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }
};

}  // namespace vk
