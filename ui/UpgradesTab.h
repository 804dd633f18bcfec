// One tab of the upgrades panel: a button with an active and a default look,
// each with its own icon for the tab's upgrade.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/image/image_store.h"
#include "ui/UpgradesPanel.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace vk

// Holds no selection state of its own: the panel decides which tab is active and tells it through
// init.
class UpgradesTab : public vk::Component {
public:
    using Sprite = vk::ImageStore::Id;

    // UpgradesPanel::setup overwrites this for the tabs it wires.
    UpgradesPanel::UpgradeTypes itemType = UpgradesPanel::UpgradeTypes::UPGRADES_FIRE_RATE;
    // The panel's setup adds the click handler here; without a button the tab can still change its
    // look.
    vk::Ref<vk::ui::Button> button;
    vk::Ref<vk::GameObject> activeObject;
    vk::Ref<vk::GameObject> defaultObject;
    vk::Ref<vk::ui::Image> iconImageActive;
    vk::Ref<vk::ui::Image> iconImageDefault;
    // Each upgrade has an active and a default sprite. A pair left unassigned shows as kWhite, not
    // as an empty image.
    Sprite fireActive = vk::ImageStore::kWhite, fireDefault = vk::ImageStore::kWhite;
    Sprite damageActive = vk::ImageStore::kWhite, damageDefault = vk::ImageStore::kWhite;
    Sprite movementActive = vk::ImageStore::kWhite, movementDefault = vk::ImageStore::kWhite;
    Sprite hitpointsActive = vk::ImageStore::kWhite, hitpointsDefault = vk::ImageStore::kWhite;
    Sprite powersActive = vk::ImageStore::kWhite, powersDefault = vk::ImageStore::kWhite;
    Sprite coinsActive = vk::ImageStore::kWhite, coinsDefault = vk::ImageStore::kWhite;
    Sprite ability2Active = vk::ImageStore::kWhite, ability2Default = vk::ImageStore::kWhite;
    // Only the ability upgrade has a pair for each arcade mode.
    Sprite abilityActive_RIFLE = vk::ImageStore::kWhite, abilityDefault_RIFLE = vk::ImageStore::kWhite;
    Sprite abilityActive_TANK = vk::ImageStore::kWhite, abilityDefault_TANK = vk::ImageStore::kWhite;
    Sprite abilityActive_SNIPER = vk::ImageStore::kWhite, abilityDefault_SNIPER = vk::ImageStore::kWhite;

    void start() override;

    // Changes the look only; it does not open the upgrade.
    void init(bool isActive);
};
