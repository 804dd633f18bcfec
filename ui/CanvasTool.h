// Puts the interface images under it last in the draw order.
//
// Our widgets have no materials and so no render queue of their own: every
// canvas is drawn after the whole world (world-space canvases after the
// transparent geometry, still depth-tested; screen-space canvases over
// everything). What a late render queue still decides is the order among
// world-space canvases, and there the canvas's sortingOrder plays the part
// of the queue. So at start every world-space canvas holding one of these
// images is raised to at least kRenderQueue. Screen-space canvases are left
// alone: their images never went by the queue.
#pragma once

#include "platform/core/component.h"

class CanvasTool : public vk::Component {
public:
    static constexpr int kRenderQueue = 5000;

    void start() override;
};
