/*
 * Builds a scene object around its Transform, hands its components to the scene, and answers
 * questions about activity and destruction by walking up the parents. Parentage lives in the
 * transforms, so walks up and down go through them. The object updates its own state first and
 * calls the scene last, so the scene finds it consistent.
 */
#include "platform/core/gameobject.h"

#include "platform/core/scene.h"
#include "platform/log.h"

namespace vk {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {
    auto t = std::make_unique<Transform>();
    static_cast<Component*>(t.get())->contactHooks_ = contactHooksOf<Transform>();
    static_cast<Component*>(t.get())->frameHooks_ = frameHooksOf<Transform>();
    // Must be set before attach(), which copies this pointer into the component, here the
    // Transform itself.
    transform_ = t.get();
    attach(std::move(t));
}

GameObject::~GameObject() {
    // Keeps the scene's count exact; isBeingDestroyed() takes its short way out only while that
    // count is zero.
    if (doomed_) --scene_->doomedObjects_;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warn("GameObject '{}': layer {} is outside 0..31", name, layer);
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the flag still flips, though activeInHierarchy() stays false.
    if (!removing_) scene_->syncSubtree(*this);
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

bool GameObject::isBeingDestroyed() const {
    // Nothing in the scene is doomed on almost every frame, so the walk up
    // the parents is only needed once something was destroyed.
    if (scene_->doomedObjects_ == 0) return false;
    for (const GameObject* g = this; g; g = g->parentObject())
        if (g->doomed_) return true;
    return false;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    c.transform_ = transform_;
    contactHooks_ |= c.contactHooks_;
    components_.push_back(std::move(component));
    hierarchyChanged();
    // Comes last, when the component already has its owner and transform and sits in the list.
    scene_->attached(c);
}

void GameObject::collectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        out.push_back(const_cast<GameObject*>(&g));
        const Transform& t = *g.transform_;
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject& child = t.child(i)->gameObject();
            // The ancestors have already passed, so the child's own flag is enough.
            if (includeInactive || child.activeSelf_) self(self, child);
        }
    };
    visit(visit, *this);
}

bool GameObject::visitSubtree(bool includeInactive, Visit visit, void* context) const {
    if (!includeInactive && !activeInHierarchy()) return false;
    auto walk = [&](auto& self, const GameObject& g) -> bool {
        if (visit(context, g)) return true;
        const Transform& t = *g.transform_;
        for (int i = 0; i < t.childCount(); ++i) {
            const GameObject& child = t.child(i)->gameObject();
            // A true from any depth ends the loops at every level above it.
            if ((includeInactive || child.activeSelf_) && self(self, child)) return true;
        }
        return false;
    };
    return walk(walk, *this);
}

}  // namespace vk
