// The game's view of input: static reads of the current InputSystem
// (input_system.h), so components write Input::getAxis("Horizontal") or
// Input::getKeyDown("joystick button 6"). Without an input system every
// read is 0 / false / empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/axis_name.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace vk {

class Input {
public:
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    // The same reads for an axis looked up once (axis_name.h).
    static float getAxis(const AxisName& axis);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    static bool mousePresent();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);

    static void setPlayerScreenPosition(Vec2 pixels);
    static Vec2 aimDirection();

    static int touchCount();
    static Touch getTouch(int index);
    static std::vector<Touch> touches();

    static std::vector<std::string> getJoystickNames();
    static std::string inputString();
};

}  // namespace vk
