// WindowBackend: the desktop side of the platform seam on SDL2. It opens a
// resizable window with an OpenGL 3.3 core context (through libepoxy),
// pumps SDL's events (handing every one to the listeners, so the input
// service can take what it needs without SDL in our headers), swaps with
// vsync and caps the frame rate at 60 (or the game's lower target frame
// rate), and measures real frame times. F11 and Alt+Enter toggle
// fullscreen. It owns the GlRenderer made for its context.
//
// It does NOT read input devices itself (listeners do), play sound, choose
// among several displays (the window opens on the first), or fall back to a
// headless mode when no display can be opened: init() then fails, is
// logged, and ready() stays false.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/platform_backend.h"

union SDL_Event;

namespace vk {

class GlRenderer;

struct WindowOptions {
    std::string title = "Vantorak";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // The engine stops advancing frames while the window is out of focus.
    // Off for captures and the rendering tests, whose windows share one
    // display with other programs that take the focus as they open.
    bool stopWhenUnfocused = true;
    // Above 0, every frame covers exactly this much game time whatever the
    // machine's speed (captures: the same frames give the same picture);
    // 0 follows the clock.
    double fixedFrameSeconds = 0.0;
};

class WindowBackend final : public PlatformBackend {
public:
    explicit WindowBackend(WindowOptions options);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // The live window backend, or null.
    static WindowBackend* current();

    bool init() override;
    void shutdown() override;
    bool pollEvents() override;
    void swapBuffers() override;
    double now() const override;
    double frameSeconds() override;
    bool isHeadless() const override { return false; }
    // Waits up to a tenth of a second for the next event, and starts the
    // frame clock afresh so the first frame back covers one frame, not the
    // time spent away.
    void idle() override;

    // A window and a usable GL context exist.
    bool ready() const { return renderer_ != nullptr; }
    GlRenderer* renderer() const { return renderer_.get(); }
    const WindowOptions& options() const { return options_; }

    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    // The drawable size in pixels (also published through Screen).
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // Dots per inch of the display the window is on; 0 when SDL cannot tell.
    float displayDpi() const;

    using EventListener = std::function<void(const SDL_Event&)>;
    // Listeners hear every polled event in the order they were added.
    int addEventListener(EventListener listener);
    void removeEventListener(int token);

private:
    void updateDrawableSize();
    void capFrameRate();

    WindowOptions options_;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<GlRenderer> renderer_;
    struct Listener {
        int token;
        EventListener fn;
    };
    std::vector<Listener> listeners_;
    int nextToken_ = 0;
    bool fullscreen_ = false;
    int width_ = 0, height_ = 0;
    double lastFrame_ = -1.0;
    double lastSwap_ = -1.0;
    WindowBackend* previous_ = nullptr;
};

}  // namespace vk
