#include "ui/DialogBox.h"

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

void DialogBox::awake() {
    vk::Ref<DialogBox> self = this;
    for (const auto& ref : {exitBtn, okBtn}) {
        if (vk::ui::Button* b = ref.get()) {
            b->onClick.add([self] {
                if (DialogBox* box = self.get()) box->exit();
            });
        }
    }
    if (auto* cg = getComponent<vk::ui::CanvasGroup>(); cg && fade) {
        cg->alpha = 0.0f;
        // The pause box opens with the time scale at 0: a scaled fade would
        // never start and leave the box invisible, so it runs on real time.
        vk::tween::alpha(*cg, 1.0f, 0.3f).setIgnoreTimeScale();
    }
    manager = LevelManager::instance;
}

void DialogBox::init(const std::string& headerText, const std::string& text, vk::GameObject* target) {
    targetUI = target;
    if (vk::ui::Text* t = textArea.get()) t->text = text;
    if (vk::ui::Text* t = textHeader.get()) t->text = headerText;
    if (vk::ui::Text* t = textAreaShadow.get()) t->text = text;
}

void DialogBox::exit() {
    if (LevelManager* m = manager.get()) m->pauseGame(false);
    if (vk::GameObject* target = targetUI.get()) {
        target->setActive(true);
        if (auto* cg = target->getComponent<vk::ui::CanvasGroup>()) cg->alpha = 1.0f;
    }
    gameObject().scene().destroy(gameObject());
}
