/*
 * Forwards static input queries to the current InputSystem, so game code needs no reference to
 * one. Each call looks the system up afresh and keeps no state here, so a change of system shows
 * at the next call. With none running, queries return a neutral value and the one setter does
 * nothing.
 */
#include "platform/input/input.h"

#include "platform/input/input_system.h"

namespace vk {

namespace {

// The return type comes from the fallback alone, so it must match the query's: with 0 in place of
// 0.0f, an axis value of 0.7 would be cut to 0.
template <class F, class R>
R with(F&& f, R fallback) {
    InputSystem* s = InputSystem::current();
    return s ? f(*s) : fallback;
}

}  // namespace

float Input::getAxis(std::string_view n) { return with([&](InputSystem& s) { return s.getAxis(n); }, 0.0f); }
float Input::getAxis(const AxisName& a) { return with([&](InputSystem& s) { return s.getAxis(a); }, 0.0f); }
float Input::getAxisRaw(std::string_view n) { return with([&](InputSystem& s) { return s.getAxisRaw(n); }, 0.0f); }
bool Input::getButton(std::string_view n) { return with([&](InputSystem& s) { return s.getButton(n); }, false); }
bool Input::getButtonDown(std::string_view n) { return with([&](InputSystem& s) { return s.getButtonDown(n); }, false); }
bool Input::getButtonUp(std::string_view n) { return with([&](InputSystem& s) { return s.getButtonUp(n); }, false); }

bool Input::getKey(KeyCode k) { return with([&](InputSystem& s) { return s.getKey(k); }, false); }
bool Input::getKeyDown(KeyCode k) { return with([&](InputSystem& s) { return s.getKeyDown(k); }, false); }
bool Input::getKeyUp(KeyCode k) { return with([&](InputSystem& s) { return s.getKeyUp(k); }, false); }
bool Input::getKey(std::string_view n) { return with([&](InputSystem& s) { return s.getKey(n); }, false); }
bool Input::getKeyDown(std::string_view n) { return with([&](InputSystem& s) { return s.getKeyDown(n); }, false); }
bool Input::getKeyUp(std::string_view n) { return with([&](InputSystem& s) { return s.getKeyUp(n); }, false); }
bool Input::anyKey() { return with([](InputSystem& s) { return s.anyKey(); }, false); }
bool Input::anyKeyDown() { return with([](InputSystem& s) { return s.anyKeyDown(); }, false); }

// A zero position can be real or mean that no system runs; in the latter case mousePresent() is
// false.
Vec2 Input::mousePosition() { return with([](InputSystem& s) { return s.mousePosition(); }, Vec2{0.0f, 0.0f}); }
Vec2 Input::mouseScrollDelta() { return with([](InputSystem& s) { return s.mouseScrollDelta(); }, Vec2{0.0f, 0.0f}); }
bool Input::mousePresent() { return with([](InputSystem& s) { return s.mousePresent(); }, false); }
bool Input::getMouseButton(int b) { return with([&](InputSystem& s) { return s.getMouseButton(b); }, false); }
bool Input::getMouseButtonDown(int b) { return with([&](InputSystem& s) { return s.getMouseButtonDown(b); }, false); }
bool Input::getMouseButtonUp(int b) { return with([&](InputSystem& s) { return s.getMouseButtonUp(b); }, false); }

void Input::setPlayerScreenPosition(Vec2 p) {
    // Written out because with() needs a value to return; without a system the position is
    // dropped, not kept for later.
    if (InputSystem* s = InputSystem::current()) s->setPlayerScreenPosition(p);
}
Vec2 Input::aimDirection() { return with([](InputSystem& s) { return s.aimDirection(); }, Vec2{0.0f, 0.0f}); }

int Input::touchCount() { return with([](InputSystem& s) { return s.touchCount(); }, 0); }
Touch Input::getTouch(int i) {
    return with([&](InputSystem& s) { return s.getTouch(i); }, Touch{-1, {0.0f, 0.0f}, {0.0f, 0.0f}, TouchPhase::Ended});
}
std::vector<Touch> Input::touches() {
    // Empty without a system, which agrees with touchCount() giving 0.
    return with([](InputSystem& s) { return s.touches(); }, std::vector<Touch>{});
}

std::vector<std::string> Input::getJoystickNames() {
    return with([](InputSystem& s) { return s.getJoystickNames(); }, std::vector<std::string>{});
}
std::string Input::inputString() { return with([](InputSystem& s) { return s.inputString(); }, std::string{}); }

}  // namespace vk
