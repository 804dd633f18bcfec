// Typed tweens on top of TweenSystem (tween.h). Transform tweens belong to
// the target's game object and read their start value when they start moving
// (after any delay), so a tween queued behind another one starts from where
// the first one left the target. Value tweens belong to the owner given and
// hand every new value to a setter; that is also how interface fades are
// driven (a canvas group's alpha, a graphic's colour).
//
// Values are interpolated without clamping, so curves that overshoot (back,
// elastic) and punch (out and back to the start) work on every kind.
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "platform/ui/color.h"

namespace vk {

class Object;
class Transform;

namespace tween {

// World position.
Tween move(Transform& target, const Vec3& to, float seconds);
Tween moveLocal(Transform& target, const Vec3& to, float seconds);
// One axis of the local position; the other two are left to whoever else moves them.
Tween moveLocalX(Transform& target, float to, float seconds);
Tween moveLocalY(Transform& target, float to, float seconds);
Tween moveLocalZ(Transform& target, float to, float seconds);

// Local scale.
Tween scale(Transform& target, const Vec3& to, float seconds);
Tween scale(Transform& target, float uniform, float seconds);

// Local rotation, along the shorter way round.
Tween rotate(Transform& target, const Quat& to, float seconds);
// Turns the local rotation by `degrees` about a local axis; more than 180
// degrees turns the long way, as asked.
Tween rotateAround(Transform& target, const Vec3& localAxis, float degrees, float seconds);

Tween value(const Object& owner, float from, float to, float seconds, std::function<void(float)> set);
Tween value(const Object& owner, const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> set);
Tween value(const Object& owner, const ui::Color& from, const ui::Color& to, float seconds,
            std::function<void(const ui::Color&)> set);

// A fade from whatever `get` reads when the fade starts to `to`.
Tween fade(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float seconds);

// The unclamped interpolations the tweens use: exactly `from` at 0 and `to` at 1.
float mix(float from, float to, float ratio);
Vec3 mix(const Vec3& from, const Vec3& to, float ratio);
ui::Color mix(const ui::Color& from, const ui::Color& to, float ratio);

}  // namespace tween
}  // namespace vk
