// An engine whose input comes from a script, stepped one 60 Hz frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

class ScriptedInputTest : public ::testing::Test {
protected:
    ScriptedInputTest() {
        auto backend = std::make_unique<vk::ScriptedInput>();
        script = backend.get();
        input = std::make_unique<vk::InputSystem>(std::move(backend));
        input->attach(engine);
    }
    void frame() { engine.frame(1.0 / 60.0); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    vk::Engine engine;
    vk::ScriptedInput* script = nullptr;
    std::unique_ptr<vk::InputSystem> input;
};
