/*
 * Builds the grow-and-shrink pulse as one tween whose ratio is mapped onto two phases by elapsed
 * time. The callbacks share the start scale through a shared_ptr that begin fills, and they reach
 * the target through a Ref, so both do nothing once it gives null.
 */
#include "ui/TweenCustom.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

TweenCustom::Ring& TweenCustom::ring(vk::Engine& engine) { return engine.service<Ring>(); }

vk::Tween TweenCustom::Zoom(vk::Transform& target, float duration, float targetScale, float resetSpeed) {
    const float grow = std::max(0.0f, duration);
    const bool returns = resetSpeed >= 0.0f;
    const float back = returns ? resetSpeed : 0.0f;
    const float total = grow + back;
    // Taken at the call and from X alone, while the start scale is read again in begin. A pulse
    // called during another one shrinks back to the scale of that moment.
    const vk::Vec3 previous(target.localScale().x);
    const vk::Vec3 grown(targetScale);

    vk::Ref<vk::Transform> ref(target);
    // The growth starts from the scale the target has when the tween starts moving.
    auto from = std::make_shared<vk::Vec3>(target.localScale());
    auto begin = [ref, from] {
        if (const vk::Transform* t = ref.get()) *from = t->localScale();
    };
    auto apply = [ref, from, previous, grown, grow, back, total, returns](float ratio) {
        vk::Transform* t = ref.get();
        if (!t) return;
        // With 0.15 s up to 1.4 and 0.3 s back to 1, ratio 0.5 is 0.225 s: a quarter of the way
        // back, scale 1.3.
        const float elapsed = ratio * total;
        if (!returns || elapsed < grow) {
            const float k = grow > 0.0f ? std::min(elapsed / grow, 1.0f) : 1.0f;
            t->setLocalScale(vk::tween::mix(*from, grown, k));
        } else {
            // A zero reset time snaps back as soon as the growth is done.
            const float k = back > 0.0f ? std::min((elapsed - grow) / back, 1.0f) : 1.0f;
            t->setLocalScale(vk::tween::mix(grown, previous, k));
        }
    };
    vk::Tween handle = vk::TweenSystem::of(target.gameObject()).add(target.gameObject(), total, begin, apply);

    Ring& r = ring(target.gameObject().scene().engine());
    r.handles[r.next] = handle;
    r.next = (r.next + 1) % kRingSize;
    return handle;
}
