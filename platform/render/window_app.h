// What the game program needs to run in a window:
//
//   auto backend = vk::createWindowBackend({"Vantorak", 1280, 720, fullscreen, true});
//   vk::Engine engine(std::move(backend));
//   vk::attachRenderer(engine);          // draws the scene and UI every frame
//   engine.runFrames(n);
//   vk::saveScreenshot("shot.png");      // the current frame as PNG
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/window_backend.h"

namespace vk {

class Engine;
class PlatformBackend;

// A window backend; it opens its window when the engine starts it. Without
// a display the engine logs the failure and attachRenderer() says false.
std::unique_ptr<PlatformBackend> createWindowBackend(const WindowOptions& options);

// Draws every enabled camera of the engine's scene, then the UI canvases,
// at the end of each frame (the Render point of the frame), and passes the
// window's focus changes to Engine::setFocused, so frames stop while the
// window is out of focus (unless the window's stopWhenUnfocused is off:
// then components only hear of the change). False (and logged) when the engine has no
// working window.
bool attachRenderer(Engine& engine);

// Draws the current engine's scene once more and reads it back: RGBA rows
// from top to bottom. False without a working window.
bool readFramePixels(std::vector<uint8_t>& rgba, int& width, int& height);

// readFramePixels() written as a PNG file of the window's size (written
// durably: a failed write leaves any old file as it was). False, and
// logged, on failure.
bool saveScreenshot(const std::string& path);

}  // namespace vk
