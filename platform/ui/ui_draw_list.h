// What the UI toolkit hands to the renderer each frame: screen-space quads in
// pixels (origin bottom-left, y up), in draw order, grouped into commands by
// image. The renderer draws the lists of all canvases after the 3D scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/image_store.h"

namespace vk::ui {

struct UiVertex {
    float x, y;      // pixels
    float u, v;      // texture coordinates in the command's image
    uint8_t r, g, b, a;
};

struct UiClipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool enabled = false;
};

struct UiDrawCommand {
    ImageStore::Id image = ImageStore::kWhite;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    UiClipRect clip;
    // Font atlases store coverage in alpha: sample alpha only, colour from the vertex.
    bool alphaOnly = false;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace vk::ui
