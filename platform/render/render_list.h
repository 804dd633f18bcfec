// The renderer's index of live drawables: each render component (and each
// camera and light) joins its type's list when it is enabled on an active
// object and leaves when it is disabled or destroyed, so a frame walks
// exactly what may be drawn without searching the scene. The lists are a
// service of the engine that runs the component's scene (RenderLists), so
// one engine never draws or finds another's cameras. They own nothing; the
// scene owns the components.
#pragma once

#include <cstddef>
#include <tuple>
#include <vector>

namespace vk {

class Camera;
class Component;
class Engine;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class TrailRenderer;
class WorldText;

template <class T>
class Listed;

class RenderLists {
public:
    RenderLists() = default;
    // The members still listed (only when the lists go before their scene's
    // objects, which the engine's order avoids) are unlisted quietly.
    ~RenderLists();
    RenderLists(const RenderLists&) = delete;
    RenderLists& operator=(const RenderLists&) = delete;

    // The lists of the engine that runs `scene`, made on first use, or only
    // found (null before anything was listed there).
    static RenderLists& of(Scene& scene);
    static const RenderLists* find(const Scene& scene);
    // The current engine's; null when there is no engine or nothing was listed.
    static const RenderLists* current();

    // Enabled components of type T on active objects, in no fixed order.
    template <class T>
    std::vector<T*>& items() {
        return std::get<std::vector<T*>>(lists_);
    }
    template <class T>
    const std::vector<T*>& items() const {
        return std::get<std::vector<T*>>(lists_);
    }

private:
    template <class T>
    static void forget(std::vector<T*>& items);

    std::tuple<std::vector<Camera*>, std::vector<Light*>, std::vector<MeshRenderer*>, std::vector<SpriteRenderer*>,
               std::vector<LineRenderer*>, std::vector<TrailRenderer*>, std::vector<ParticleSystem*>,
               std::vector<WorldText*>>
        lists_;
};

// The lists of the engine that runs the component's scene, made on first use.
RenderLists& renderListsOf(const Component& component);

namespace detail {
// The empty list read when there is no engine or nothing is listed.
template <class T>
const std::vector<T*>& noneListed() {
    static const std::vector<T*> none;
    return none;
}
}  // namespace detail

template <class T>
class Listed {
public:
    // The current engine's enabled components of type T on active objects,
    // in no fixed order.
    static const std::vector<T*>& all() {
        const RenderLists* lists = RenderLists::current();
        return lists ? lists->items<T>() : detail::noneListed<T>();
    }
    // Those of the engine that runs `scene`.
    static const std::vector<T*>& all(const Scene& scene) {
        const RenderLists* lists = RenderLists::find(scene);
        return lists ? lists->items<T>() : detail::noneListed<T>();
    }

protected:
    Listed() = default;
    ~Listed() { unlist(); }
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;

    void list() {
        if (list_) return;
        list_ = &renderListsOf(*static_cast<T*>(this)).template items<T>();
        slot_ = static_cast<std::ptrdiff_t>(list_->size());
        list_->push_back(static_cast<T*>(this));
    }
    void unlist() {
        if (!list_) return;
        auto& v = *list_;
        T* last = v.back();
        v[static_cast<size_t>(slot_)] = last;
        static_cast<Listed*>(last)->slot_ = slot_;
        v.pop_back();
        list_ = nullptr;
        slot_ = -1;
    }

private:
    friend class RenderLists;

    std::vector<T*>* list_ = nullptr;  // the list it is in, while listed
    std::ptrdiff_t slot_ = -1;
};

}  // namespace vk
