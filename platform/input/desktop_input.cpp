/*
 * Chooses the input backend by testing at run time whether the engine's backend is a window, then
 * gives it to an InputSystem and attaches that to the engine.
 */
#include "platform/input/desktop_input.h"

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/render/window_backend.h"

namespace vk {

std::unique_ptr<InputSystem> startInput(Engine& engine) {
    std::unique_ptr<InputBackend> backend;
    if (auto* window = dynamic_cast<WindowBackend*>(&engine.backend())) {
        auto sdl = std::make_unique<SdlInputBackend>(SdlInputBackend::EventFeed::External);
        // Done before the move, which leaves this pointer empty.
        sdl->listenTo(*window);
        backend = std::move(sdl);
    } else {
        backend = std::make_unique<ScriptedInput>();
    }
    auto system = std::make_unique<InputSystem>(std::move(backend));
    system->attach(engine);
    return system;
}

}  // namespace vk
