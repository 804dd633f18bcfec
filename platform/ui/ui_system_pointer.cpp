/*
 * Turns pointer input into calls on the widgets' handlers. A down finds the objects that take the
 * press, click and drag by climbing from the graphic under the pointer, and later moves and the up
 * go to those objects wherever the pointer is by then. They are remembered by id, which can be
 * resolved again after a handler has destroyed something. Each pointer has its own record, so
 * several can be held at once.
 */
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace vk::ui {

namespace {

template <class I>
bool handles(const GameObject& object) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        if (c.isActiveAndEnabled() && dynamic_cast<I*>(&c)) return true;
    }
    return false;
}

// The first object from the hit graphic's object up through its parents
// that has an enabled component handling I.
template <class I>
GameObject* handlerFor(Graphic* hit) {
    if (!hit) return nullptr;
    for (GameObject* g = &hit->gameObject(); g; g = g->parentObject())
        if (handles<I>(*g)) return g;
    return nullptr;
}

GameObject* objectOf(ObjectId id) { return dynamic_cast<GameObject*>(Object::resolve(id)); }

ObjectId idOf(const GameObject* g) { return g ? g->id() : ObjectId{}; }

// Calls `fn` on every enabled component of `object` handling I. Components
// are looked up again after each call, since a handler may destroy others.
template <class I, class F>
void send(ObjectId objectId, const char* what, F&& fn) {
    GameObject* object = objectOf(objectId);
    if (!object) return;
    std::vector<ObjectId> targets;
    for (size_t i = 0; i < object->componentCount(); ++i)
        if (dynamic_cast<I*>(&object->componentAt(i))) targets.push_back(object->componentAt(i).id());
    for (ObjectId id : targets) {
        auto* c = dynamic_cast<Component*>(Object::resolve(id));
        // Checked again just before the call, since an earlier handler may have destroyed or
        // disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(c);
        guarded(what, [&] { fn(*handler); });
    }
}

}  // namespace

void UiSystem::down(int id, Vec2 pos) {
    // A second down without an up closes the first press as cancelled: its handlers hear the up
    // but get no click.
    if (pointers_.count(id)) up(id, pos, true);
    Graphic* hit = raycast(pos);
    GameObject* downObject = handlerFor<IPointerDownHandler>(hit);
    GameObject* clickObject = handlerFor<IPointerClickHandler>(hit);
    GameObject* dragObject = handlerFor<IDragHandler>(hit);

    // A press anywhere but on the focused field ends its edit.
    if (InputField* f = focus_.get(); f && (!hit || !hit->transform().isChildOf(f->transform()))) setFocus(nullptr);

    Pointer p;
    p.position = pos;
    p.pressPosition = pos;
    // With no press handler, the click object stands in, so it is also the one sent the up.
    p.pressed = idOf(downObject ? downObject : clickObject);
    p.click = idOf(clickObject);
    p.drag = idOf(dragObject);
    // Stored before the handlers run, so isPointerPressed is already true inside onPointerDown.
    pointers_[id] = p;

    PointerEventData e{id, pos, Vec2{0.0f}, pos, p.pressed, false};
    if (downObject) send<IPointerDownHandler>(downObject->id(), "onPointerDown", [&](IPointerDownHandler& h) {
            h.onPointerDown(e);
        });
}

void UiSystem::move(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    Vec2 delta = pos - p.position;
    p.position = pos;
    // There is no drag threshold: any change of position starts the drag, so going from x 100 to
    // 101 begins it with a delta of 1. The position is recorded even when nothing takes the drag.
    if (p.drag.isNone() || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // p points into pointers_, which a handler could change, so what is needed later is copied and
    // the flag set before the first send.
    const ObjectId drag = p.drag;
    const bool began = p.dragging;
    p.dragging = true;
    PointerEventData e{id, pos, delta, p.pressPosition, p.pressed, true};
    if (!began) send<IBeginDragHandler>(drag, "onBeginDrag", [&](IBeginDragHandler& h) { h.onBeginDrag(e); });
    send<IDragHandler>(drag, "onDrag", [&](IDragHandler& h) { h.onDrag(e); });
}

void UiSystem::up(int id, Vec2 pos, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // The record is copied and erased first, so the handlers see the pointer as released and a
    // nested up for it does nothing.
    Pointer p = it->second;
    pointers_.erase(it);
    // A cancelled up reports the last known position and thus a zero delta.
    if (cancelled) pos = p.position;
    PointerEventData e{id, pos, pos - p.position, p.pressPosition, p.pressed, p.dragging};

    send<IPointerUpHandler>(p.pressed, "onPointerUp", [&](IPointerUpHandler& h) { h.onPointerUp(e); });
    // A click needs the release to lead to the same click object as the press, though the graphic
    // hit may be a different child of it. The raycast runs after onPointerUp, so it sees any
    // change made there. Having dragged does not rule out the click.
    if (!cancelled && !p.click.isNone() && idOf(handlerFor<IPointerClickHandler>(raycast(pos))) == p.click)
        send<IPointerClickHandler>(p.click, "onPointerClick", [&](IPointerClickHandler& h) { h.onPointerClick(e); });
    if (p.dragging) send<IEndDragHandler>(p.drag, "onEndDrag", [&](IEndDragHandler& h) { h.onEndDrag(e); });
}

}  // namespace vk::ui
