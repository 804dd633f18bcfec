// Component: the base of every behaviour attached to a game object. The
// engine calls the virtual hooks at fixed points of the frame (see
// FRAME_ORDER.md); each hook is called with any exception caught and logged,
// so one failing component never stops the others.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace vk {

class Collider;
class Collision;
class GameObject;
class Scene;
class Transform;

// The contact callbacks, as bits: a component type's mask says which of them
// it overrides, so the physics world calls (and fills a Collision for) only
// the components that listen; most components hear nothing.
namespace contact_hooks {
constexpr uint8_t kTriggerEnter = 1 << 0;
constexpr uint8_t kTriggerStay = 1 << 1;
constexpr uint8_t kTriggerExit = 1 << 2;
constexpr uint8_t kCollisionEnter = 1 << 3;
constexpr uint8_t kCollisionStay = 1 << 4;
constexpr uint8_t kCollisionExit = 1 << 5;
constexpr uint8_t kAll = 0x3f;
}  // namespace contact_hooks

// The per-frame passes, as bits: a scene visits in each pass only the
// components whose type overrides that pass's hook, as most components of a
// level (meshes, colliders, sounds) have nothing to do every frame.
namespace frame_hooks {
constexpr uint8_t kFixedUpdate = 1 << 0;
constexpr uint8_t kUpdate = 1 << 1;
constexpr uint8_t kLateUpdate = 1 << 2;
constexpr uint8_t kAll = 0x07;
}  // namespace frame_hooks

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    // Disabling stops the per-frame calls and sends onDisable; enabling an
    // awake component on an active object sends onEnable.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}

    // Which contact callbacks this component's type overrides (contact_hooks bits).
    uint8_t contactHooks() const { return contactHooks_; }
    // Which per-frame hooks this component's type overrides (frame_hooks bits).
    uint8_t frameHooks() const { return frameHooks_; }

    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here for the many per-frame look-ups
    // Its place in the scene's creation order (0 for a Transform, which is
    // in no pass): the list of pending starts is kept sorted by it.
    uint64_t creation_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;      // onEnable sent and not yet matched by onDisable
    bool building_ = false;  // added inside a template or scene builder, not yet awake
    bool doomed_ = false;    // leaves at the end of this frame: skipped by passes
    bool removing_ = false;  // its removal has begun
    bool startQueued_ = false;  // in the scene's list of pending starts
    uint8_t contactHooks_ = contact_hooks::kAll;  // set from the type by addComponent
    uint8_t frameHooks_ = frame_hooks::kAll;      // set from the type by addComponent
};

namespace detail {

// `&T::onTriggerEnter` has the type of the class that declares the function
// last on the way down from Component, so a type other than Component means
// an override somewhere below it.
template <class C, class A>
constexpr bool declaredBelowComponent(void (C::*)(A)) {
    return !std::is_same_v<C, Component>;
}

template <class C>
constexpr bool declaredBelowComponent(void (C::*)()) {
    return !std::is_same_v<C, Component>;
}

}  // namespace detail

// The contact callbacks T overrides. One that cannot be named from here (a
// private override, an overloaded name) counts as overridden, so it is
// always called.
template <class T>
constexpr uint8_t contactHooksOf() {
    using namespace contact_hooks;
    using detail::declaredBelowComponent;
    uint8_t hooks = 0;
    if constexpr (requires { &T::onTriggerEnter; })
        hooks |= declaredBelowComponent(&T::onTriggerEnter) ? kTriggerEnter : 0;
    else
        hooks |= kTriggerEnter;
    if constexpr (requires { &T::onTriggerStay; })
        hooks |= declaredBelowComponent(&T::onTriggerStay) ? kTriggerStay : 0;
    else
        hooks |= kTriggerStay;
    if constexpr (requires { &T::onTriggerExit; })
        hooks |= declaredBelowComponent(&T::onTriggerExit) ? kTriggerExit : 0;
    else
        hooks |= kTriggerExit;
    if constexpr (requires { &T::onCollisionEnter; })
        hooks |= declaredBelowComponent(&T::onCollisionEnter) ? kCollisionEnter : 0;
    else
        hooks |= kCollisionEnter;
    if constexpr (requires { &T::onCollisionStay; })
        hooks |= declaredBelowComponent(&T::onCollisionStay) ? kCollisionStay : 0;
    else
        hooks |= kCollisionStay;
    if constexpr (requires { &T::onCollisionExit; })
        hooks |= declaredBelowComponent(&T::onCollisionExit) ? kCollisionExit : 0;
    else
        hooks |= kCollisionExit;
    return hooks;
}

// The per-frame hooks T overrides, by the same rule: one that cannot be named
// from here counts as overridden.
template <class T>
constexpr uint8_t frameHooksOf() {
    using namespace frame_hooks;
    using detail::declaredBelowComponent;
    uint8_t hooks = 0;
    if constexpr (requires { &T::fixedUpdate; })
        hooks |= declaredBelowComponent(&T::fixedUpdate) ? kFixedUpdate : 0;
    else
        hooks |= kFixedUpdate;
    if constexpr (requires { &T::update; })
        hooks |= declaredBelowComponent(&T::update) ? kUpdate : 0;
    else
        hooks |= kUpdate;
    if constexpr (requires { &T::lateUpdate; })
        hooks |= declaredBelowComponent(&T::lateUpdate) ? kLateUpdate : 0;
    else
        hooks |= kLateUpdate;
    return hooks;
}

}  // namespace vk

#include "platform/core/gameobject.h"
