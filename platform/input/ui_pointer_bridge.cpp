/*
 * Passes pointer, text and key events to whichever UiSystem is current at the moment of the call.
 * Nothing is held between calls, so the UI can be swapped or taken away between two events. Keys
 * go through a translation table first, and one the table lacks goes no further.
 */
#include "platform/input/ui_pointer_bridge.h"

#include <optional>

#include "platform/ui/ui_system.h"

namespace vk {

namespace {

// Return and KeypadEnter share one result. A key without a case gives nullopt.
std::optional<ui::Key> uiKey(KeyCode k) {
    switch (k) {
        case KeyCode::Backspace: return ui::Key::Backspace;
        case KeyCode::Delete: return ui::Key::Delete;
        case KeyCode::Return:
        case KeyCode::KeypadEnter: return ui::Key::Enter;
        case KeyCode::Escape: return ui::Key::Escape;
        case KeyCode::Tab: return ui::Key::Tab;
        case KeyCode::LeftArrow: return ui::Key::Left;
        case KeyCode::RightArrow: return ui::Key::Right;
        case KeyCode::Home: return ui::Key::Home;
        case KeyCode::End: return ui::Key::End;
        default: return std::nullopt;
    }
}

}  // namespace

void UiPointerBridge::pointerDown(int id, Vec2 p) {
    if (auto* ui = ui::UiSystem::current()) ui->pointerDown(id, p);
}

void UiPointerBridge::pointerMove(int id, Vec2 p) {
    if (auto* ui = ui::UiSystem::current()) ui->pointerMove(id, p);
}

void UiPointerBridge::pointerUp(int id, Vec2 p) {
    if (auto* ui = ui::UiSystem::current()) ui->pointerUp(id, p);
}

void UiPointerBridge::pointerCancel(int id) {
    if (auto* ui = ui::UiSystem::current()) ui->pointerCancel(id);
}

void UiPointerBridge::textInput(std::string_view text) {
    if (auto* ui = ui::UiSystem::current()) ui->textInput(text);
}

// Both checks come before *k is read, which is defined only when the table has the key.
void UiPointerBridge::keyPressed(KeyCode key) {
    auto* ui = ui::UiSystem::current();
    auto k = uiKey(key);
    if (ui && k) ui->keyPressed(*k);
}

bool UiPointerBridge::wantsText() const {
    auto* ui = ui::UiSystem::current();
    return ui && ui->focused();
}

}  // namespace vk
