/*
 * Shows one message at a time in capitals and fades it out when its time is up. show restarts the
 * clock and sets isActive; update counts the time and calls hide, which clears isActive and starts
 * the fade routine. That routine reads isActive each frame, so a message shown during a fade stops
 * it.
 */
#include "ui/FeedbackBox.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/core/gameobject.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace {

constexpr float kFadeSeconds = 0.4f;

std::string upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

void FeedbackBox::show(const std::string& txt, float target) {
    if (vk::ui::Text* t = text.get()) t->text = upper(txt);
    gameObject().setActive(true);
    timer = 0.0f;
    timerTarget = target;
    if (vk::ui::CanvasGroup* g = cg.get()) g->alpha = 1.0f;
    isActive = true;
}

void FeedbackBox::update() {
    if (!isActive) return;
    timer += vk::Time::deltaTime();
    if (timer >= timerTarget) hide();
}

void FeedbackBox::hide() {
    // A box that is not visible keeps isActive set and starts no fade.
    if (!gameObject().activeInHierarchy()) return;
    isActive = false;
    vk::ui::CanvasGroup* g = cg.get();
    if (!g) return;
    // Fading starts from the present alpha, so a repeated hide does not jump back to full.
    const float from = g->alpha;
    // The scheduler copies a routine's callable each frame, so its clock lives outside it.
    auto t = std::make_shared<float>(0.0f);
    vk::Ref<vk::ui::CanvasGroup> group = g;
    fade.cancel();
    fade = vk::startRoutine(*this, [this, group, from, t] {
        vk::ui::CanvasGroup* cgNow = group.get();
        if (!cgNow) return true;
        // While the box is hidden the fade waits; a new message ends it at full alpha.
        if (!gameObject().activeInHierarchy()) return false;
        if (isActive) {
            cgNow->alpha = 1.0f;
            return true;
        }
        *t += vk::Time::deltaTime();
        cgNow->alpha = vk::tween::mix(from, 0.0f, std::min(*t / kFadeSeconds, 1.0f));
        return *t > kFadeSeconds;
    });
}
