/*
 * Leads from a scene or component to the drawable lists of its engine, and detaches the members
 * still listed when the lists are destroyed before them.
 */
#include "platform/render/render_list.h"

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace vk {

template <class T>
void RenderLists::forget(std::vector<T*>& items) {
    for (T* item : items) {
        auto* listed = static_cast<Listed<T>*>(item);
        // With list_ null, unlist returns at once, so a component destroyed after the lists does
        // not write into a vector that is already gone.
        listed->list_ = nullptr;
        listed->slot_ = -1;
    }
    items.clear();
}

RenderLists::~RenderLists() {
    std::apply([](auto&... list) { (forget(list), ...); }, lists_);
}

RenderLists& RenderLists::of(Scene& scene) { return scene.engine().service<RenderLists>(); }

const RenderLists* RenderLists::find(const Scene& scene) { return scene.engine().findService<RenderLists>(); }

const RenderLists* RenderLists::current() {
    Engine* e = Engine::current();
    return e ? e->findService<RenderLists>() : nullptr;
}

RenderLists& renderListsOf(const Component& component) { return RenderLists::of(component.gameObject().scene()); }

}  // namespace vk
