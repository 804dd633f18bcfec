// Component: the base of every behaviour attached to a game object. The
// engine calls the virtual hooks at fixed points of the frame (see
// FRAME_ORDER.md); each hook is called with any exception caught and logged,
// so one failing component never stops the others.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace vk {

class Collider;
class Collision;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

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

    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;      // onEnable sent and not yet matched by onDisable
    bool building_ = false;  // added inside a template or scene builder, not yet awake
    bool doomed_ = false;    // leaves at the end of this frame: skipped by passes
    bool removing_ = false;  // its removal has begun
};

}  // namespace vk

#include "platform/core/gameobject.h"
