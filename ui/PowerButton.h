// One of the three on-screen ability buttons. The input code reads isPressed;
// the HUD picks the icon and enables or disables it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/image/image_store.h"
#include "platform/ui/pointer_events.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace vk

class LevelManager;

class PowerButton : public vk::Component, public vk::ui::IPointerDownHandler, public vk::ui::IPointerUpHandler {
public:
    enum class IconTypes { CROSSHAIR = 0, GRENADE = 1, BOOST = 2, BOOST_2 = 3, SNIPER = 4, NUKE = 5, FROST = 6 };

    vk::Ref<vk::ui::RectTransform> hitArea;
    vk::Ref<vk::GameObject> buttonObject;  // the icon now shown
    vk::Ref<vk::GameObject> imageObject;
    vk::Ref<vk::GameObject> icon_crosshair;
    vk::Ref<vk::GameObject> icon_boost;
    vk::Ref<vk::GameObject> icon_grenade;
    vk::Ref<vk::GameObject> icon_enter;
    vk::Ref<vk::GameObject> icon_exit;
    vk::Ref<vk::GameObject> icon_boost2;
    vk::Ref<vk::GameObject> icon_sniper;
    vk::Ref<vk::GameObject> icon_nuke;
    vk::Ref<vk::GameObject> icon_frost;
    vk::Ref<vk::ui::CanvasGroup> cg;
    vk::Ref<vk::GameObject> overlay;  // pressed highlight
    vk::ImageStore::Id defaultSprite = vk::ImageStore::kWhite;
    vk::ImageStore::Id disabledSprite = vk::ImageStore::kWhite;
    bool isPressed = false;
    vk::Ref<vk::ui::Button> button;
    bool inited = false;
    bool isButtonEnabled = true;
    // Cool-down count (written by the character's physics step).
    vk::Ref<vk::ui::Text> extraText;
    vk::Ref<vk::ui::Text> extraTextShadow;
    vk::Ref<vk::ui::Image> buttonBgImage;
    std::vector<vk::Ref<vk::ui::Image>> images;
    vk::Ref<LevelManager> manager;

    void start() override;
    void onPointerDown(const vk::ui::PointerEventData& event) override;
    void onPointerUp(const vk::ui::PointerEventData& event) override;

    void init();
    void initIcon(IconTypes iconType, bool show);
    void initVehicleIcon(bool inVehicle);
    void enable();
    void disable();
    void setAlpha(float alpha);
};
