/*
 * Links three buttons to handlers that take effect once, guarded by closed. awake wires the
 * clicks, init fills the text and its shadow, and both answers go through exit, which sets closed
 * and destroys the box. yesPressed raises confirmEvent after that, so its listeners run with the
 * box already closed.
 */
#include "ui/ConfirmBox.h"

#include "audio/AudioManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

void tap() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::TAP, 1.0f, -1);
}

}  // namespace

void ConfirmBox::awake() {
    vk::Ref<ConfirmBox> self = this;
    auto wire = [&](const vk::Ref<vk::ui::Button>& ref, void (ConfirmBox::*action)()) {
        if (vk::ui::Button* b = ref.get()) {
            // Captures self and action by value, since awake's locals are gone by the time a click
            // comes.
            b->onClick.add([self, action] {
                if (ConfirmBox* box = self.get()) (box->*action)();
            });
        }
    };
    wire(exitBtn, &ConfirmBox::exit);
    wire(yesBtn, &ConfirmBox::yesPressed);
    wire(noBtn, &ConfirmBox::noPressed);
}

void ConfirmBox::init(const std::string& text) {
    if (vk::ui::Text* t = textArea.get()) t->text = text;
    if (vk::ui::Text* t = textAreaShadow.get()) t->text = text;
}

void ConfirmBox::exit() {
    if (closed) return;
    closed = true;
    gameObject().scene().destroy(gameObject());
    tap();
}

void ConfirmBox::yesPressed() {
    if (closed) return;
    tap();
    exit();
    // The event outlives the box's destruction, which waits for the frame's end.
    confirmEvent.raise();
}

void ConfirmBox::noPressed() {
    if (closed) return;
    tap();
    exit();
}
