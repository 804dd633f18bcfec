/*
 * Keeps the text of a one-line field clean, within its limit and mirrored into the widgets that
 * show it. Typing and deleting build a changed copy and pass it to setText, the one place that
 * filters, cuts, stores and notifies. Focus itself lives in the UI system, so starting and
 * stopping an edit only asks that system to move it.
 */
#include "platform/ui/input_field.h"

#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace vk::ui {

namespace {
// Covers line breaks and tabs as well as the Unicode line and paragraph separators, which keeps
// the field to one line.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }
}  // namespace

void InputField::setText(std::string_view text) {
    std::string clean;
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::next(text, pos);
        if (!isControl(cp)) utf8::append(clean, cp);
    }
    if (characterLimit > 0) clean = std::string(utf8::prefix(clean, static_cast<size_t>(characterLimit)));
    // Unchanged text still refreshes the widgets but raises nothing, so a listener that sets the
    // same text again does not loop.
    if (clean == text_) {
        refresh();
        return;
    }
    text_ = std::move(clean);
    refresh();
    guarded("InputField.onValueChanged", [&] { onValueChanged.raise(text_); });
}

bool InputField::isFocused() const {
    UiSystem* ui = UiSystem::current();
    return ui && ui->focused() == this;
}

void InputField::activateInputField() {
    if (UiSystem* ui = UiSystem::current(); ui && isInteractable() && isActiveAndEnabled()) ui->setFocus(this);
}

void InputField::deactivateInputField() {
    if (UiSystem* ui = UiSystem::current(); ui && ui->focused() == this) ui->setFocus(nullptr);
}

void InputField::start() { refresh(); }

void InputField::onDisable() {
    deactivateInputField();
    Selectable::onDisable();
}

void InputField::onPointerClick(const PointerEventData&) { activateInputField(); }

void InputField::typed(std::string_view utf8) {
    std::string next = text_;
    size_t count = utf8::length(next);
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = utf8::next(utf8, pos);
        if (isControl(cp)) continue;
        // With a limit of 5 and 3 code points present, typing "abcd" adds only "ab"; the rest is
        // dropped.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        utf8::append(next, cp);
        ++count;
    }
    setText(next);
}

void InputField::backspace() {
    if (text_.empty()) return;
    std::string next = text_;
    utf8::popBack(next);
    setText(next);
}

void InputField::beginEdit() {
    original_ = text_;
    refresh();
}

void InputField::cancelEdit() {
    // Focus is given up after the text is restored, so whatever reacts to the loss sees the
    // original text.
    setText(original_);
    deactivateInputField();
}

void InputField::endEdit() {
    refresh();
    guarded("InputField.onEndEdit", [&] { onEndEdit.raise(text_); });
}

void InputField::refresh() {
    if (Text* t = textComponent.get()) {
        // Typed tags such as <b> must show as plain characters.
        t->richText = false;
        t->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !isFocused());
}

}  // namespace vk::ui
