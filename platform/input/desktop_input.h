// Starts the input service that fits the engine's platform and attaches it:
// in a window, the window's SDL events (keyboard, mouse, touch, gamepads);
// headless, a ScriptedInput that tests, bots and recorded play drive
// (reach it through dynamic_cast<ScriptedInput&>(system.backend())). Keep
// the result alive for the engine's run and drop it before the engine.
#pragma once

#include <memory>

namespace vk {

class Engine;
class InputSystem;

std::unique_ptr<InputSystem> startInput(Engine& engine);

}  // namespace vk
