/*
 * Holds the pressed, enabled and icon state of an on-screen button and keeps its looks in step.
 * Pointer events drive isPressed and the overlay, enable and disable switch opacity and
 * background, and the icon methods leave their choice in buttonObject.
 */
#include "ui/PowerButton.h"

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/HudVisibility.h"

using ui::show;

void PowerButton::start() {
    // The hit area only catches the finger; the icon and background are what the player sees.
    if (vk::ui::RectTransform* area = hitArea.get()) {
        if (auto* img = area->gameObject().getComponent<vk::ui::Image>()) img->color.a = 0.0f;
    }
    if (vk::ui::Text* t = extraText.get()) t->text.clear();
    if (vk::ui::Text* t = extraTextShadow.get()) t->text.clear();
    manager = LevelManager::instance;
}

void PowerButton::onPointerDown(const vk::ui::PointerEventData&) {
    // The press is recorded whatever isButtonEnabled says; only the highlight depends on it.
    isPressed = true;
    if (isButtonEnabled) show(overlay, true);
}

void PowerButton::onPointerUp(const vk::ui::PointerEventData&) {
    isPressed = false;
    show(overlay, false);
}

void PowerButton::init() {
    show(overlay, false);
    inited = true;
}

void PowerButton::initIcon(IconTypes iconType, bool showIcon) {
    // All nine icons are hidden first, the vehicle pair included, so nothing from an earlier
    // choice stays visible.
    for (auto* icon : {&icon_crosshair, &icon_boost, &icon_grenade, &icon_enter, &icon_exit, &icon_boost2,
                       &icon_sniper, &icon_nuke, &icon_frost})
        show(*icon, false);
    vk::Ref<vk::GameObject> chosen;
    switch (iconType) {
        case IconTypes::CROSSHAIR: chosen = icon_crosshair; break;
        case IconTypes::GRENADE: chosen = icon_grenade; break;
        case IconTypes::BOOST: chosen = icon_boost; break;
        case IconTypes::BOOST_2: chosen = icon_boost2; break;
        case IconTypes::SNIPER: chosen = icon_sniper; break;
        case IconTypes::NUKE: chosen = icon_nuke; break;
        case IconTypes::FROST: chosen = icon_frost; break;
    }
    // The choice is stored even when showIcon is false, so the icon can be shown later through
    // buttonObject.
    buttonObject = chosen;
    if (showIcon) show(chosen, true);
}

// Touches only the enter and exit icons; an ability icon already showing stays until initIcon
// hides it.
void PowerButton::initVehicleIcon(bool inVehicle) {
    show(icon_exit, inVehicle);
    show(icon_enter, !inVehicle);
    buttonObject = inVehicle ? icon_exit : icon_enter;
}

void PowerButton::enable() {
    isButtonEnabled = true;
    if (vk::ui::CanvasGroup* g = cg.get()) g->alpha = 1.0f;
    if (vk::ui::Image* bg = buttonBgImage.get()) bg->sprite = defaultSprite;
}

void PowerButton::disable() {
    isButtonEnabled = false;
    if (vk::ui::CanvasGroup* g = cg.get()) g->alpha = 0.6f;
    if (vk::ui::Image* bg = buttonBgImage.get()) bg->sprite = disabledSprite;
    // Drops a press in progress, so a finger still down does not leave the button lit or pressed.
    show(overlay, false);
    isPressed = false;
}

void PowerButton::setAlpha(float alpha) {
    for (const auto& ref : images)
        if (vk::ui::Image* img = ref.get()) img->color.a = alpha;
}
