/*
 * Queues pointer, text and key input and plays it back in order of arrival when the engine reaches
 * its UiPointer hook. Pointer entries go on to down, move and up; text and keys go to the focused
 * input field and are dropped when there is none. The hook captures this object, so the destructor
 * has to remove it while the engine still exists.
 */
#include "platform/ui/ui_system.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_build.h"

namespace vk::ui {

namespace {
// Keeps NaN and infinite positions out of the queue, and so out of the hit-test arithmetic and the
// stored pointer positions.
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), build_(std::make_unique<UiBuild>()) {
    hook_ = engine_.addHook(FrameHook::UiPointer, [this] { dispatch(); });
    engine_.attachService(*this);
}

UiSystem::~UiSystem() {
    engine_.removeHook(hook_);
    engine_.detachService(*this);
}

UiSystem* UiSystem::current() {
    Engine* e = Engine::current();
    return e ? e->findService<UiSystem>() : nullptr;
}

void UiSystem::setScreenSize(int width, int height) {
    // A zero or negative size leaves the previous one in force.
    if (width <= 0 || height <= 0) {
        log::warn("[UI] ignoring screen size {}x{}", width, height);
        return;
    }
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

void UiSystem::pointerDown(int pointerId, Vec2 screenPos) {
    if (finite(screenPos)) queue_.push_back({Queued::Kind::Down, pointerId, screenPos, {}, Key::Enter});
}

void UiSystem::pointerMove(int pointerId, Vec2 screenPos) {
    if (finite(screenPos)) queue_.push_back({Queued::Kind::Move, pointerId, screenPos, {}, Key::Enter});
}

void UiSystem::pointerUp(int pointerId, Vec2 screenPos) {
    if (finite(screenPos)) queue_.push_back({Queued::Kind::Up, pointerId, screenPos, {}, Key::Enter});
}

void UiSystem::pointerCancel(int pointerId) {
    // A cancel has no position of its own; up() uses the last one recorded for the pointer.
    queue_.push_back({Queued::Kind::Cancel, pointerId, {}, {}, Key::Enter});
}

void UiSystem::textInput(std::string_view utf8) {
    if (!utf8.empty()) queue_.push_back({Queued::Kind::Text, 0, {}, std::string(utf8), Key::Enter});
}

void UiSystem::keyPressed(Key key) { queue_.push_back({Queued::Kind::Key, 0, {}, {}, key}); }

void UiSystem::dispatch() {
    // Whatever the handlers queue now waits for the next frame.
    std::vector<Queued> batch;
    // The swap also keeps the loop on a vector that handlers cannot grow, so q stays valid while
    // they run.
    batch.swap(queue_);
    for (const Queued& q : batch) {
        switch (q.kind) {
            case Queued::Kind::Down: down(q.pointerId, q.position); break;
            case Queued::Kind::Move: move(q.pointerId, q.position); break;
            case Queued::Kind::Up: up(q.pointerId, q.position, false); break;
            case Queued::Kind::Cancel: up(q.pointerId, {}, true); break;
            case Queued::Kind::Text: text(q.text); break;
            case Queued::Kind::Key: key(q.key); break;
        }
    }
}

InputField* UiSystem::focused() const { return focus_.get(); }

void UiSystem::setFocus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    // Focus moves before either field is told, so code run by endEdit already sees the new field
    // as focused, and a nested setFocus to that same field returns at once.
    focus_ = field;
    if (old) old->endEdit();
    if (field) field->beginEdit();
}

void UiSystem::text(const std::string& utf8) {
    if (InputField* f = focus_.get()) f->typed(utf8);
}

void UiSystem::key(Key k) {
    InputField* f = focus_.get();
    if (!f) return;
    switch (k) {
        case Key::Backspace: f->backspace(); break;
        // Dropping the focus is what ends the edit: setFocus calls endEdit on the field.
        case Key::Enter: setFocus(nullptr); break;
        case Key::Escape: f->cancelEdit(); break;
        // The field keeps no caret: it always edits at the end of its text.
        case Key::Delete: case Key::Tab: case Key::Left: case Key::Right: case Key::Home: case Key::End: break;
    }
}

}  // namespace vk::ui
