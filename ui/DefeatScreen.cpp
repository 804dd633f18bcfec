// The defeat screen's one rule: which buttons and texts belong to arcade
// play and which to the campaign. The buttons themselves are wired by the
// level controller.
#include "ui/DefeatScreen.h"

#include "platform/core/gameobject.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

template <class T>
void show(const vk::Ref<T>& ref, bool on) {
    if (T* t = ref.get()) t->gameObject().setActive(on);
}

}  // namespace

void DefeatScreen::setup(bool isArcade) {
    show(highscoresBtn, isArcade);
    show(arcadeText, isArcade);
    show(arcadeRecordText, isArcade);
    show(levelSelectBtn, !isArcade);
    show(levelsText, !isArcade);
}
