/*
 * Runs a modal screen from open to close. open creates it, lets init hide the target and stops
 * time; close brings both back and destroys the object. The closed flag makes a second close do
 * nothing and keeps isOpen from counting a screen already closed.
 */
#include "ui/HighscoresStandinScreen.h"

#include "audio/AudioManager.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

void HighscoresStandinScreen::awake() {
    // The handler holds a Ref and checks it, so a click does nothing once the screen is gone.
    vk::Ref<HighscoresStandinScreen> self = this;
    if (vk::ui::Button* b = closeBtn.get()) {
        b->onClick.add([self] {
            if (HighscoresStandinScreen* s = self.get()) s->close();
        });
    }
}

HighscoresStandinScreen* HighscoresStandinScreen::open(vk::GameObject* target) {
    vk::Ref<vk::GameObject> go = vk::Resources::instantiate("prefabs/UI/HighscoresStandin");
    HighscoresStandinScreen* screen = go.get() ? go.get()->getComponent<HighscoresStandinScreen>() : nullptr;
    if (!screen) {
        vk::log::error("ERROR: HIGHSCORES SCREEN MISSING");
        return nullptr;
    }
    screen->init(target);
    // Reached only when the template was found, so a failed open leaves the target and the clock
    // alone.
    vk::Time::setTimeScale(0.0f);
    return screen;
}

bool HighscoresStandinScreen::isOpen() {
    vk::Engine* engine = vk::Engine::current();
    if (!engine) return false;
    for (HighscoresStandinScreen* s : engine->scene().findObjectsOfType<HighscoresStandinScreen>())
        if (!s->closed) return true;
    return false;
}

void HighscoresStandinScreen::init(vk::GameObject* target) {
    targetUI = target;
    if (target) target->setActive(false);
}

void HighscoresStandinScreen::close() {
    if (closed) return;
    closed = true;
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::TAP, 1.0f, -1);
    if (vk::GameObject* target = targetUI.get()) {
        target->setActive(true);
        // Full alpha whatever the group had before, so the target cannot come back see-through.
        if (auto* cg = target->getComponent<vk::ui::CanvasGroup>()) cg->alpha = 1.0f;
    }
    vk::Time::setTimeScale(1.0f);
    gameObject().scene().destroy(gameObject());
}
