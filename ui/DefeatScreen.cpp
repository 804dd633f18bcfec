// The defeat screen's one rule: which buttons and texts belong to arcade
// play and which to the campaign. The buttons themselves are wired by the
// level controller.
#include "ui/DefeatScreen.h"

#include "platform/core/gameobject.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/HudVisibility.h"

using ui::show;

void DefeatScreen::setup(bool isArcade) {
    show(highscoresBtn, isArcade);
    show(arcadeText, isArcade);
    show(arcadeRecordText, isArcade);
    show(levelSelectBtn, !isArcade);
    show(levelsText, !isArcade);
}
