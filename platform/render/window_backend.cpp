/*
 * Opens an SDL2 window with an OpenGL context, drains its events and paces its frames. init()
 * brings up SDL video, the window, the context and the renderer in that order, and shutdown()
 * takes them down in reverse. pollEvents() applies size and fullscreen changes before the
 * listeners hear the event, and swapBuffers() presents the frame, then sleeps off what is left of
 * its period. frameSeconds() and capFrameRate() each keep a time mark, and idle() clears both.
 */
#include "platform/render/window_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/time.h"
#include "platform/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screen.h"

namespace vk {

namespace {

// The most recently constructed backend. Each backend remembers the one before it in previous_, so
// nested lifetimes restore the outer backend when the inner one is destroyed.
WindowBackend* gCurrent = nullptr;
constexpr int kFrameRateCap = 60;

}  // namespace

struct WindowBackend::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set once SDL_InitSubSystem has succeeded, so that shutdown() balances it with exactly one
    // SDL_QuitSubSystem, even when no window was opened.
    bool videoUp = false;
};

// Opens nothing yet; that is left to init(). previous_ must take the old gCurrent in the
// initialiser list, before the body overwrites it.
WindowBackend::WindowBackend(WindowOptions options)
    : options_(std::move(options)), sdl_(std::make_unique<Sdl>()), previous_(gCurrent) {
    gCurrent = this;
}

WindowBackend::~WindowBackend() {
    shutdown();
    if (gCurrent == this) gCurrent = previous_;
}

WindowBackend* WindowBackend::current() { return gCurrent; }

// On failure, whatever was already created stays in sdl_ until shutdown(). If the window had
// opened, another init() returns false at the first line, so call shutdown() before trying again.
bool WindowBackend::init() {
    if (sdl_->window) return ready();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("Window: SDL could not start its video: {}", SDL_GetError());
        return false;
    }
    sdl_->videoUp = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(options_.width, 64), h = std::max(options_.height, 64);
    sdl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdl_->window) {
        log::error("Window: could not open a {}x{} window: {}", w, h, SDL_GetError());
        return false;
    }
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->context) {
        log::error("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
    // epoxy packs the version as major * 10 + minor: 3.3 is 33, and 2.1 is 21, which is refused
    // and logged as 2.1.
    if (epoxy_gl_version() < 33) {
        log::error("Window: OpenGL {}.{} is too old (3.3 needed)", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    // A driver may refuse vsync; the interval then falls back to 0 and capFrameRate() alone paces
    // the frames.
    if (options_.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);
    fullscreen_ = options_.fullscreen;
    // Fills width_, height_ and Screen before the renderer is constructed, instead of waiting for
    // the first size event.
    updateDrawableSize();
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->ok()) {
        log::error("Window: the renderer could not start");
        return false;
    }
    // Stored only after ok(), because ready() tests nothing but this pointer.
    renderer_ = std::move(renderer);
    log::info("Window: {}x{} on {} with {} ({})", width_, height_, SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// The renderer goes first, while its context still exists, and the context goes before its window.
// Each handle is cleared once released, so the destructor can call this again after an explicit
// shutdown.
void WindowBackend::shutdown() {
    renderer_.reset();
    listeners_.clear();
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    sdl_->context = nullptr;
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    sdl_->window = nullptr;
    if (sdl_->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdl_->videoUp = false;
}

void WindowBackend::updateDrawableSize() {
    if (!sdl_->window) return;
    // Asks for pixels, which on a high-DPI display can exceed the window size SDL reports in
    // screen units.
    SDL_GL_GetDrawableSize(sdl_->window, &width_, &height_);
    Screen::setSize(width_, height_);
}

void WindowBackend::setFullscreen(bool fullscreen) {
    if (!sdl_->window) return;
    if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("Window: could not switch fullscreen: {}", SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so toggleFullscreen() keeps flipping from the mode the window
    // is really in.
    fullscreen_ = fullscreen;
    updateDrawableSize();
}

int WindowBackend::addEventListener(EventListener listener) {
    // Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
    // remove a newer listener.
    int token = ++nextToken_;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void WindowBackend::removeEventListener(int token) {
    std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

// Returns false once a quit event was seen, but still drains the queue and passes every event on,
// the quit event included.
bool WindowBackend::pollEvents() {
    if (!sdl_->videoUp) return true;
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: keepGoing = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                updateDrawableSize();
            break;
        case SDL_KEYDOWN:
            // Repeats are skipped, otherwise holding the key would flip the mode again and again.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                toggleFullscreen();
            break;
        default: break;
        }
        // A listener may remove itself (or another) while we call it.
        std::vector<Listener> copy = listeners_;
        for (const Listener& l : copy) {
            // Looks the token up in the real list, so a listener removed earlier in this same
            // event is not called. One added meanwhile is not in the copy and starts with the next
            // event.
            bool live = std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.token == l.token; });
            if (live && l.fn) l.fn(e);
        }
    }
    return keepGoing;
}

void WindowBackend::capFrameRate() {
    int target = Time::targetFrameRate();
    // A target of 30 gives 30, 144 is held to 60, and 0 or less means 60.
    int fps = target > 0 ? std::min(target, kFrameRateCap) : kFrameRateCap;
    double period = 1.0 / fps;
    double t = now();
    // At 30 frames a second the period is 33.3 ms; if 10 ms have passed since the last mark, the
    // sleep is 23.3 ms. A negative mark means there is no earlier swap to measure from.
    if (lastSwap_ >= 0.0 && t - lastSwap_ < period)
        std::this_thread::sleep_for(std::chrono::duration<double>(period - (t - lastSwap_)));
    // Read again after the sleep, so the time slept is not counted towards the next period.
    lastSwap_ = now();
}

void WindowBackend::swapBuffers() {
    if (!sdl_->window) return;
    SDL_GL_SwapWindow(sdl_->window);
    capFrameRate();
}

void WindowBackend::idle() {
    // With a null event SDL leaves what arrived in the queue, so the next pollEvents() still
    // delivers it.
    if (sdl_->videoUp) SDL_WaitEventTimeout(nullptr, 100);
    lastFrame_ = -1.0;
    lastSwap_ = -1.0;
}

float WindowBackend::displayDpi() const {
    if (!sdl_->window) return 0.0f;
    int display = SDL_GetWindowDisplayIndex(sdl_->window);
    float diagonal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal > 0.0f ? diagonal : 0.0f;
}

double WindowBackend::now() const {
    using clock = std::chrono::steady_clock;
    // Fixed at the first call and shared by all backends. The steady clock does not jump with the
    // wall clock, and the result is never negative, which leaves -1 free to mean unset.
    static const clock::time_point start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

// Each call moves the mark, so call it once per frame; a second call would return only the sliver
// since the first. With no mark, one frame at the cap is assumed: 1/60 s.
double WindowBackend::frameSeconds() {
    if (options_.fixedFrameSeconds > 0.0) return options_.fixedFrameSeconds;
    double t = now();
    double dt = lastFrame_ < 0.0 ? 1.0 / kFrameRateCap : t - lastFrame_;
    lastFrame_ = t;
    return dt;
}

}  // namespace vk
