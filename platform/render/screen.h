// The size of the game's drawable area in pixels. The window backend keeps
// it current (resizes, fullscreen); headless runs keep the size they were
// given (1280 x 720 unless a test sets another), so cameras project the same
// way with or without a window.
#pragma once

namespace vk {

class Screen {
public:
    static int width();
    static int height();
    // Non-positive sizes are ignored.
    static void setSize(int width, int height);
};

}  // namespace vk
