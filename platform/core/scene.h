// Scene: owns every live game object (in creation order) and runs their
// lifecycle: awake/onEnable when they become active, start before the first
// per-frame call, the per-frame passes, and destruction at the end of the
// frame. One scene is loaded at a time; objects marked to survive scene
// changes are kept when the SceneManager swaps the rest.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/gameobject.h"
#include "platform/core/ref.h"
#include "platform/event.h"

namespace vk {

class Engine;

// The per-component passes of a frame, in the order Engine::frame runs them.
enum class FramePass { FixedUpdate, Update, LateUpdate };

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // The engine that owns and runs this scene; its services are this
    // scene's (components reach their physics world or audio through it).
    Engine& engine() const { return *engine_; }

    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);

    // The first active object with this name, or a path of names from a root
    // ("Canvas/HUD/Score"). Null when none.
    GameObject* find(std::string_view nameOrPath) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;

    // Components of type T on active objects (all objects with
    // includeInactive), in creation order. Objects destroyed this frame are
    // still found until the frame ends.
    // The class test goes first: most objects (a skeleton's bones) hold no
    // T, and the active test walks up the parents.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!o || o->removing_) continue;
            const size_t had = out.size();
            for (const auto& c : o->components_)
                if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
            if (out.size() > had && !includeInactive && !o->activeInHierarchy()) out.resize(had);
        }
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!o || o->removing_) continue;
            T* t = o->getComponent<T>();
            if (t && (includeInactive || o->activeInHierarchy())) return t;
        }
        return nullptr;
    }

    size_t objectCount() const { return objects_.size() - objectHoles_; }
    const std::vector<Transform*>& rootTransforms() const { return roots_; }

    // The object leaves at the end of the frame, or once `delaySeconds` of
    // scaled time have passed; its children go with it.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    // A component alone. The Transform cannot be removed from its object.
    void destroy(Component& component, float delaySeconds = 0.0f);
    // Keeps the object's whole hierarchy (from its root) across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    // While a scope lives, added components wait with awake/onEnable until
    // the outermost scope ends, so builders can preset fields first.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    // Raised after a component is attached, and just before one is deleted.
    // Subsystems (physics, rendering) keep their own indexes with these.
    Event<Component&> componentAdded;
    Event<Component&> componentRemoved;

    // Calls `fn(T&)` for every component of type T in creation order
    // (Transforms excluded). Components fn adds are visited too.
    template <class T, class F>
    void forEachComponent(F&& fn) const {
        for (size_t i = 0; i < order_.size(); ++i)
            if (auto* t = dynamic_cast<T*>(Object::resolve(order_[i]))) fn(*t);
    }

    // Frame driving, used by the Engine.
    void runStarts();
    // Calls the pass's hook of every runnable component whose type overrides
    // it, in creation order.
    void runPass(FramePass pass);
    // Removes everything that is due; `now` is the scaled clock.
    void processDestructions(double now);
    bool hasPendingDestructions() const { return !pending_.empty(); }
    // Removes every object not marked to survive and renames the scene.
    void clearForLoad(std::string newName);
    // Removes every object (engine shutdown).
    void clearAll();
    // Sends a callback to every live component (focus, pause, quit).
    void broadcast(void (Component::*fn)());
    void broadcast(void (Component::*fn)(bool), bool value);

    // Lifecycle bookkeeping, used by GameObject, Component and Transform.
    void syncComponent(Component& c);
    void syncSubtree(GameObject& root);

private:
    friend class GameObject;
    friend class Transform;

    struct PendingStart {
        uint64_t creation;
        ObjectId id;
    };

    struct PendingDestroy {
        ObjectId id;
        double due;
        bool now;  // no delay: counted from this frame
    };

    void attached(Component& c);
    void queueStart(Component& c);
    void dropDeadEntries(const Component& c);
    void squeezeLists();
    void endBuild();
    void removeObject(GameObject& object);
    void removeComponent(Component& c);
    void compact();
    bool runnable(const Component& c) const;
    void doom(GameObject& object);
    template <void (Component::*Hook)()>
    void runSnapshot(const std::vector<ObjectId>& snapshot);

    Engine* engine_;
    std::string name_;
    // In creation order. A removed object leaves a hole (null) rather than
    // shifting everything after it, so that destroying one bullet does not
    // cost in proportion to the whole scene; the holes are squeezed out once
    // they make up a quarter of the list.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t objectHoles_ = 0;
    std::vector<GameObject*> removed_;  // marked for deletion, deleted by compact()
    std::vector<Transform*> roots_;
    std::vector<ObjectId> order_;  // components in creation order, Transforms excluded
    // The part of order_ that overrides each pass's hook, in the same order.
    std::vector<ObjectId> passOrder_[3];
    // Ids of deleted components still in order_ and in each passOrder_: the
    // passes skip them (they no longer resolve) until there are enough of
    // them to be worth a sweep.
    size_t deadInOrder_ = 0;
    size_t deadInPass_[3] = {};
    uint64_t nextCreation_ = 1;
    // The copy a pass runs over, kept between passes so that a frame does not
    // allocate; a pass started from inside another uses a copy of its own.
    std::vector<ObjectId> passSnapshot_;
    int passDepth_ = 0;
    // Objects still around with doomed_ set: while there are none, no object
    // is being destroyed and the passes skip the walk up the parents.
    size_t doomedObjects_ = 0;
    std::vector<PendingDestroy> pending_;
    std::vector<ObjectId> built_;  // components waiting for the build scope to end
    int buildDepth_ = 0;
    bool removedSome_ = false;
    // The components that went live and have not started yet, in creation
    // order, so a start pass visits only those rather than every component.
    // Entries whose component went away or was disabled again are dropped at
    // the end of a pass; doomed ones wait there until they are deleted.
    std::vector<PendingStart> starts_;
    // While a start pass runs: the entry it is at. A component that goes
    // live during the pass and sits before that entry in creation order
    // waits for the next pass, as it would in a walk over the whole order.
    size_t startCursor_ = 0;
    bool startingNow_ = false;
};

// The same operations on the current engine's scene.
GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
void destroy(GameObject& object, float delaySeconds = 0.0f);
void destroy(Component& component, float delaySeconds = 0.0f);
void dontDestroyOnLoad(GameObject& object);

// Calls fn and logs (instead of passing on) anything it throws, so that one
// failing component or callback cannot stop the frame. Returns false if it threw.
template <class F>
bool guarded(const char* what, F&& fn);

namespace detail {
void logCallbackFailure(const char* what, const char* message);
}

template <class F>
bool guarded(const char* what, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        detail::logCallbackFailure(what, e.what());
    } catch (...) {
        detail::logCallbackFailure(what, "unknown exception");
    }
    return false;
}

}  // namespace vk
