// UiSystem: the retained UI of one engine. It lays out every canvas, builds
// one draw list per root canvas (screen-space quads in draw order) for the
// renderer, and routes pointer and keyboard input to the widgets.
//
// Input is queued by pointerDown / pointerMove / pointerUp (mouse, touch and
// test scripts alike) and by textInput / keyPressed, and dispatched at the
// engine's FrameHook::UiPointer point of the frame, against the layout of
// that moment. drawLists() lays out and builds afresh each time it is called,
// so the renderer (or a test) always sees the current state.
//
// Create one after its engine and drop it before the engine: it lends itself
// to the engine as its UI service (a newer one takes the place of an older
// one). UiSystem::current() is the current engine's, which the input and
// render layers use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_draw_list.h"

namespace vk {
class Engine;
class GameObject;
}  // namespace vk

namespace vk::ui {

class Canvas;
class Graphic;
class InputField;
struct UiBuild;

struct CanvasDrawList {
    ObjectId canvas;
    int sortOrder = 0;
    // Screen space: vertices are screen pixels. World space: vertices are
    // canvas units relative to the canvas's pivot, placed in the world by
    // `canvasToWorld` (the canvas object's transform: the pivot sits at the
    // object's position, x right, y up, its scale maps units to metres).
    bool worldSpace = false;
    glm::mat4 canvasToWorld{1.0f};
    float scaleFactor = 1.0f;
    UiDrawList list;
};

enum class Key { Backspace, Delete, Enter, Escape, Tab, Left, Right, Home, End };

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The current engine's UI; null when it has none.
    static UiSystem* current();

    // The size of the screen the screen-space canvases fill, in pixels.
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }

    // Lays out and builds every root canvas; ordered by sort order (then
    // creation order), back to front.
    const std::vector<CanvasDrawList>& drawLists();

    // Pointer input, queued until the next FrameHook::UiPointer.
    void pointerDown(int pointerId, Vec2 screenPos);
    void pointerMove(int pointerId, Vec2 screenPos);
    void pointerUp(int pointerId, Vec2 screenPos);
    // A pointer that went away without an up (touch cancelled): drag ends,
    // no click.
    void pointerCancel(int pointerId);

    // Keyboard input for the focused input field, queued the same way.
    void textInput(std::string_view utf8);
    void keyPressed(Key key);

    // True when the pointer is over a raycast target now (the game ignores
    // taps meant for the UI).
    bool isPointerOverUi(Vec2 screenPos);
    // The topmost raycast target under the point, or null.
    Graphic* raycast(Vec2 screenPos);
    bool isPointerPressed(int pointerId) const { return pointers_.count(pointerId) != 0; }

    // Focus of text entry; null to drop it (the field hears end-edit).
    void setFocus(InputField* field);
    InputField* focused() const;

    // Runs the queued input now (what the UiPointer hook does).
    void dispatch();

private:
    struct Queued {
        enum class Kind { Down, Move, Up, Cancel, Text, Key } kind;
        int pointerId = 0;
        Vec2 position{0.0f};
        std::string text;
        Key key = Key::Enter;
    };
    struct Pointer {
        Vec2 position{0.0f};
        Vec2 pressPosition{0.0f};
        ObjectId pressed;  // the object that took the down event
        ObjectId click;    // the object that would take the click
        ObjectId drag;     // the object that takes drag events
        bool dragging = false;
    };

    void rebuild();
    void buildOnce();
    void down(int id, Vec2 pos);
    void move(int id, Vec2 pos);
    void up(int id, Vec2 pos, bool cancelled);
    void text(const std::string& utf8);
    void key(Key k);

    Engine& engine_;
    int hook_ = -1;
    Vec2 screen_{1280.0f, 720.0f};
    std::vector<CanvasDrawList> lists_;
    std::vector<Queued> queue_;
    std::unordered_map<int, Pointer> pointers_;
    Ref<InputField> focus_;
    std::unique_ptr<UiBuild> build_;
};

}  // namespace vk::ui
