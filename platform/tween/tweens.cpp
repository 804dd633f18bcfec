/*
 * Turns moves, scales, rotations and plain values into tweens run by TweenSystem. A transform
 * tween goes through transformTween, which registers two callbacks: one stores the start value
 * when the tween starts, the other blends from it towards the target for a ratio. Positions,
 * scales, floats and colours blend with mix, while rotations use slerp or a growing angle. Value
 * tweens know both ends up front and register no start callback; fade asks a getter for its start
 * instead.
 */
#include "platform/tween/tweens.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace vk::tween {

namespace {

// Builds a tween of one value of a transform: `read` takes the start value
// when the tween starts, `write` sets the value for a ratio.
template <class V, class Read, class Write>
Tween transformTween(Transform& target, float seconds, Read read, Write write) {
    // A Ref instead of a plain reference, because the callbacks run later, when the transform may
    // be gone; both then do nothing.
    Ref<Transform> ref(target);
    // Shared, since the two callbacks are separate objects: the first fills the value and the
    // second reads it on later steps.
    auto start = std::make_shared<V>();
    return TweenSystem::of(target.gameObject()).add(
        target.gameObject(), seconds,
        [ref, start, read] {
            if (Transform* t = ref.get()) *start = read(*t);
        },
        [ref, start, write](float ratio) {
            if (Transform* t = ref.get()) write(*t, *start, ratio);
        });
}

// The axis indexes the position vector, so it must be 0, 1 or 2.
Tween moveLocalAxis(Transform& target, int axis, float to, float seconds) {
    return transformTween<float>(
        target, seconds, [axis](Transform& t) { return t.localPosition()[axis]; },
        [axis, to](Transform& t, float from, float ratio) {
            // Reads the whole position again on every step and replaces one component, so tweens
            // of x and y can run together without undoing each other.
            Vec3 p = t.localPosition();
            p[axis] = mix(from, to, ratio);
            t.setLocalPosition(p);
        });
}

}  // namespace

// Weighting both ends lands on `to` at 1, where from + (to - from) * ratio could miss it by
// rounding. From 0 to 10, a ratio of 1.1 gives 11.
float mix(float from, float to, float ratio) { return from * (1.0f - ratio) + to * ratio; }

Vec3 mix(const Vec3& from, const Vec3& to, float ratio) { return from * (1.0f - ratio) + to * ratio; }

ui::Color mix(const ui::Color& from, const ui::Color& to, float ratio) {
    return {mix(from.r, to.r, ratio), mix(from.g, to.g, ratio), mix(from.b, to.b, ratio), mix(from.a, to.a, ratio)};
}

Tween move(Transform& target, const Vec3& to, float seconds) {
    return transformTween<Vec3>(
        target, seconds, [](Transform& t) { return t.position(); },
        [to](Transform& t, const Vec3& from, float ratio) { t.setPosition(mix(from, to, ratio)); });
}

Tween moveLocal(Transform& target, const Vec3& to, float seconds) {
    return transformTween<Vec3>(
        target, seconds, [](Transform& t) { return t.localPosition(); },
        [to](Transform& t, const Vec3& from, float ratio) { t.setLocalPosition(mix(from, to, ratio)); });
}

Tween moveLocalX(Transform& target, float to, float seconds) { return moveLocalAxis(target, 0, to, seconds); }
Tween moveLocalY(Transform& target, float to, float seconds) { return moveLocalAxis(target, 1, to, seconds); }
Tween moveLocalZ(Transform& target, float to, float seconds) { return moveLocalAxis(target, 2, to, seconds); }

Tween scale(Transform& target, const Vec3& to, float seconds) {
    return transformTween<Vec3>(
        target, seconds, [](Transform& t) { return t.localScale(); },
        [to](Transform& t, const Vec3& from, float ratio) { t.setLocalScale(mix(from, to, ratio)); });
}

Tween scale(Transform& target, float uniform, float seconds) { return scale(target, Vec3(uniform), seconds); }

Tween rotate(Transform& target, const Quat& to, float seconds) {
    return transformTween<Quat>(
        target, seconds, [](Transform& t) { return t.localRotation(); },
        [to](Transform& t, const Quat& from, float ratio) {
            // glm's slerp takes the short way and, unlike math::slerp, does
            // not clamp, so overshooting curves swing past the target.
            Quat q = ratio == 1.0f ? to : ratio == 0.0f ? from : glm::slerp(from, to, ratio);
            // Normalized because rounding, or an end that is not of unit length, would otherwise
            // leave a quaternion that is no pure rotation.
            t.setLocalRotation(glm::normalize(q));
        });
}

// Keeps the angle instead of an end rotation, since an end rotation cannot tell 360 degrees from
// none. At ratio 0.5 a 360 degree turn stands at 180.
Tween rotateAround(Transform& target, const Vec3& localAxis, float degrees, float seconds) {
    return transformTween<Quat>(
        target, seconds, [](Transform& t) { return t.localRotation(); },
        [localAxis, degrees](Transform& t, const Quat& from, float ratio) {
            // Multiplied on the right so that the axis is read in the start rotation's own frame,
            // and computed from the start each time so that rounding does not build up.
            t.setLocalRotation(glm::normalize(from * math::angleAxis(degrees * ratio, localAxis)));
        });
}

Tween value(const Object& owner, float from, float to, float seconds, std::function<void(float)> set) {
    return TweenSystem::of(owner).add(owner, seconds, nullptr, [from, to, set = std::move(set)](float ratio) {
        // With an empty setter the step does nothing.
        if (set) set(mix(from, to, ratio));
    });
}

Tween value(const Object& owner, const Vec3& from, const Vec3& to, float seconds,
            std::function<void(const Vec3&)> set) {
    return TweenSystem::of(owner).add(owner, seconds, nullptr, [from, to, set = std::move(set)](float ratio) {
        if (set) set(mix(from, to, ratio));
    });
}

Tween value(const Object& owner, const ui::Color& from, const ui::Color& to, float seconds,
            std::function<void(const ui::Color&)> set) {
    return TweenSystem::of(owner).add(owner, seconds, nullptr, [from, to, set = std::move(set)](float ratio) {
        if (set) set(mix(from, to, ratio));
    });
}

// The getter runs in the start callback, not here, so its result has to be shared with the step
// callback. An empty getter makes the fade start from 0.
Tween fade(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
    auto start = std::make_shared<float>(0.0f);
    return TweenSystem::of(owner).add(
        owner, seconds, [start, get = std::move(get)] { *start = get ? get() : 0.0f; },
        [start, to, set = std::move(set)](float ratio) {
            if (set) set(mix(*start, to, ratio));
        });
}

}  // namespace vk::tween
