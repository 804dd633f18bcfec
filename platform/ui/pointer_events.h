// Pointer events of the UI and the handler interfaces components implement
// to receive them. An event goes to the topmost raycast target under the
// pointer and from there to the first object, walking up through the
// parents, that has a component with the matching interface; every such
// component on that object hears it. Mouse, touches and test scripts feed
// the same path through UiSystem (pointer ids tell them apart: the mouse is
// kMousePointer, touches use their own ids).
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace vk::ui {

constexpr int kMousePointer = -1;

struct PointerEventData {
    int pointerId = kMousePointer;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 delta{0.0f};          // movement since the previous event of this pointer
    Vec2 pressPosition{0.0f};  // where the pointer went down
    ObjectId pressed;          // the object that took the pointer down (none: nothing did)
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Sent to the object that took the pointer down, wherever the pointer is now.
    virtual void onPointerUp(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Down and up on the same object.
    virtual void onPointerClick(const PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // Every move of a pressed pointer, sent to the object that took it down.
    virtual void onDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& event) = 0;
};

}  // namespace vk::ui
