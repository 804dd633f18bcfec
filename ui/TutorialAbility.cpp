/*
 * Shows a labelled marker and its button as last siblings; under a shared parent the button, moved
 * second, comes after the marker.
 */
#include "ui/TutorialAbility.h"

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ui/PowerButton.h"

void TutorialAbility::init(const std::string& label) {
    if (vk::ui::Text* t = text.get()) t->text = label;
    gameObject().setActive(true);
    transform().setAsLastSibling();
    if (PowerButton* b = button.get()) {
        b->gameObject().setActive(true);
        b->transform().setAsLastSibling();
    }
}
