// GameObject: a named node of the scene with an active flag, a layer, an
// optional tag, a Transform (always its first component) and an ordered list
// of components. Objects are created by the scene (Scene::createObject,
// Resources::instantiate) and owned by it; other code holds Ref<GameObject>.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace vk {

class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag;  // empty: untagged

    int layer() const { return layer_; }
    // Layers are 0..31; other values are logged and ignored.
    void setLayer(int layer);
    bool compareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Deactivating sends onDisable to the live components of this object and
    // its children and stops their per-frame calls; activating sends awake
    // (first time) and onEnable.
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    // Adds a component; on an active object it is awake (and enabled) when
    // this returns, unless a template or scene is being built, in which case
    // that happens once the builder has finished presetting fields.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->contactHooks_ = contactHooksOf<T>();
        static_cast<Component*>(raw)->frameHooks_ = frameHooksOf<T>();
        attach(std::move(owned));
        return raw;
    }

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // The contact callbacks any of its components override (contact_hooks
    // bits); may keep a bit after the component that had it is removed.
    uint8_t contactHooks() const { return contactHooks_; }

    size_t componentCount() const { return components_.size(); }
    Component& componentAt(size_t i) const { return *components_[i]; }

    // The object of the parent transform, or null for a root.
    GameObject* parentObject() const;

    // True once destroy() (without delay) was called on it or an ancestor.
    bool isBeingDestroyed() const;

    // Changes whenever any object gains or loses a component or moves to
    // another parent: what a walk up or down the hierarchy found (say
    // getComponentInParent) may be remembered while it stays the same.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class Scene;
    friend class Transform;

    static void hierarchyChanged() { ++hierarchyVersion_; }
    static inline uint64_t hierarchyVersion_ = 0;

    GameObject(Scene& scene, std::string name);
    void attach(std::unique_ptr<Component> component);
    // Depth-first pre-order over this object and its children.
    void collectSubtree(std::vector<GameObject*>& out, bool includeInactive) const;
    // The same order without the list: visit(context, object) for each,
    // until one returns true (then this does too). The component lookups go
    // through here, as a soldier's skeleton made building the list cost more
    // than the lookup itself.
    using Visit = bool (*)(void* context, const GameObject& object);
    bool visitSubtree(bool includeInactive, Visit visit, void* context) const;
    template <class F>
    bool visitSubtree(bool includeInactive, F& fn) const {
        return visitSubtree(includeInactive, [](void* c, const GameObject& g) { return (*static_cast<F*>(c))(g); }, &fn);
    }

    Scene* scene_;
    // Where it sits in the scene's object list; the list keeps creation
    // order, so this also orders objects by age.
    size_t slot_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool doomed_ = false;
    bool removing_ = false;
    bool gathered_ = false;  // on the scene's list of objects to delete
    uint8_t contactHooks_ = 0;
};

namespace detail {

// The component as a T, or null. dynamic_cast walks the class tree comparing
// type names, which showed in the per-frame lookups; where the T sits in a
// component only depends on the component's own class, so each T remembers
// that offset (or "not a T") per class, in a small table that the class's
// type record picks the slot of. A scene has a few dozen component classes:
// with this many slots they rarely push each other out, where a short list
// tried in turn was swept clean by every walk over a skeleton.
template <class T>
T* componentCast(Component* c) {
    struct Seen {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    static constexpr unsigned kSlotBits = 7;
    thread_local Seen seen[1u << kSlotBits];
    if (!c) return nullptr;  // as dynamic_cast answers
    const std::type_info* type = &typeid(*c);
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type));
    Seen& s = seen[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (s.type == type)
        return s.offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset);
    T* t = dynamic_cast<T*>(c);
    s = {type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotT};
    return t;
}

}  // namespace detail

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto look = [&](const GameObject& g) { return (found = g.getComponent<T>()) != nullptr; };
    visitSubtree(includeInactive, look);
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto gather = [&](const GameObject& g) {
        for (const auto& c : g.components_)
            if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
        return false;
    };
    visitSubtree(includeInactive, gather);
    return out;
}

template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (T* c = g->getComponent<T>()) return c;
    return nullptr;
}

}  // namespace vk

#include "platform/core/transform.h"
