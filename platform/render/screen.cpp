/*
 * Holds one process-wide pixel size, replaced as a pair so that a rejected call changes neither
 * dimension.
 */
#include "platform/render/screen.h"

namespace vk {

namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    gWidth = width;
    gHeight = height;
}

}  // namespace vk
