/*
 * Connects an engine to its window: a render hook draws the scene and UI each frame, and an event
 * listener forwards focus changes. Screenshots take the same drawing path, then read the pixels
 * back, encode them as PNG in memory and write the file. Every route first checks through
 * windowOf() that the backend is a window and is ready.
 */
#include "platform/render/window_app.h"

#include <SDL.h>

#include <span>

#include "platform/core/engine.h"
#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/ui/ui_system.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace vk {

namespace {

WindowBackend* windowOf(Engine& engine) {
    auto* w = dynamic_cast<WindowBackend*>(&engine.backend());
    return w && w->ready() ? w : nullptr;
}

// The UI gets the drawable size before its lists are requested, so it works with the same size as
// the scene render. Each layer stores the address of a draw list, which has to stay valid until
// render() returns.
void drawFrame(Engine& engine, WindowBackend& window) {
    std::vector<UiLayer> layers;
    if (ui::UiSystem* uiSystem = ui::UiSystem::current()) {
        uiSystem->setScreenSize(window.drawableWidth(), window.drawableHeight());
        for (const ui::CanvasDrawList& c : uiSystem->drawLists())
            layers.push_back({&c.list, c.worldSpace, c.canvasToWorld});
    }
    window.renderer()->render(engine.scene(), window.drawableWidth(), window.drawableHeight(), layers);
}

// Write callback for the PNG encoder; `context` is the output vector. Appending keeps the result
// right however many pieces the data arrives in.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::unique_ptr<PlatformBackend> createWindowBackend(const WindowOptions& options) {
    return std::make_unique<WindowBackend>(options);
}

bool attachRenderer(Engine& engine) {
    WindowBackend* window = windowOf(engine);
    if (!window) {
        log::error("Renderer: no window to draw into");
        return false;
    }
    Engine* e = &engine;
    // The hook and the listener hold plain pointers, so the engine and window must outlive them.
    // Each call to attachRenderer() registers another pair.
    engine.addHook(FrameHook::Render, [e, window] { drawFrame(*e, *window); });
    // Read once here, so the listener keeps this choice for as long as it is registered.
    const bool stop = window->options().stopWhenUnfocused;
    window->addEventListener([e, stop](const SDL_Event& ev) {
        if (ev.type != SDL_WINDOWEVENT) return;
        bool gained = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (!gained && ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
        if (stop) e->setFocused(gained);
        else e->sendApplicationFocus(gained);
    });
    return true;
}

// Works on the current engine and renders afresh just before reading, so the pixels do not depend
// on what an earlier frame left in the buffer. Without a window the outputs stay untouched; if the
// read itself fails, width and height have already been set.
bool readFramePixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Engine* engine = Engine::current();
    WindowBackend* window = engine ? windowOf(*engine) : nullptr;
    if (!window) return false;
    drawFrame(*engine, *window);
    width = window->drawableWidth();
    height = window->drawableHeight();
    return window->renderer()->readPixels(width, height, rgba);
}

bool saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readFramePixels(rgba, w, h)) {
        log::error("Screenshot: nothing to capture (no window)");
        return false;
    }
    std::vector<uint8_t> png;
    // Four one-byte channels per pixel make the row stride w * 4, or 5120 bytes at a width of
    // 1280. Encoding into memory first means an encoder failure never reaches the file at `path`.
    if (!stbi_write_png_to_func(appendBytes, &png, w, h, 4, rgba.data(), w * 4)) {
        log::error("Screenshot: could not encode the PNG");
        return false;
    }
    WriteResult r = writeFileDurably(path, std::span<const uint8_t>(png));
    if (!r) {
        log::error("Screenshot: could not write {}: {}", path, r.error);
        return false;
    }
    log::info("Screenshot: {}x{} written to {}", w, h, path);
    return true;
}

}  // namespace vk
