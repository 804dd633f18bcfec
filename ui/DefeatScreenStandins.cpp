// The defeat screen's one rule: which buttons and texts belong to arcade
// play and which to the campaign. Its layout grows with the results work.
#include "platform/core/gameobject.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/DefeatScreen.h"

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
