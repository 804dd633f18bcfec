// A pick-up item on a planet: a weapon, a grenade type, ammunition, armour,
// health, a coin or an arcade power. It builds its visible model from a
// template chosen by its kind, spins it, and hands its kind to the player's
// character when his body walks into its trigger (ItemHitbox).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioClip;
class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
}  // namespace vk

class AlarmTrigger;
class LevelManager;
class PowerItem;
class TargetCircle;

class Item : public vk::Component, public ItemEnums {
public:
    ItemType itemType = ItemType::WEAPON;
    PlayerCharacter::HumanWeapons humanWeaponType = PlayerCharacter::HumanWeapons::PISTOL;
    ArcadePowerType powerType = ArcadePowerType::COMBO_SCORE_3;
    vk::Ref<vk::GameObject> itemGraphics;
    vk::Ref<TargetCircle> targetCircle;
    vk::Ref<vk::ParticleSystem> particles;
    bool isCollected = false;
    vk::Ref<PowerItem> powerItem;
    vk::Ref<vk::AudioSource> audioSource;
    std::shared_ptr<vk::AudioClip> soundItem;
    std::shared_ptr<vk::AudioClip> soundPower;
    vk::Ref<vk::Light> alertLight;
    bool rotationFixed = false;
    // Identity of a coin placed in the scene, recorded when it is collected
    // (the record's coinsCollected); -1 for everything else.
    int32_t itemID = -1;
    vk::Ref<LevelManager> manager;
    bool customRotation = false;
    float zAdjustment = 0.0f;
    vk::Ref<AlarmTrigger> alarmTrigger;

    void update() override;

    void setup();
    void setupItem();
    void collect(PlayerCharacter& player);
    // Vision mode changes nothing on an item; the level calls it anyway.
    void initGraphicsLayer(int layerID, bool setColor);

    // The model's template and scale for a kind: "prefabs/Weapons/WEAPON_2"
    // at 0.35 for a rifle. An empty path for a weapon that has no model
    // (no weapon, the knife): such items are never built.
    struct Model {
        std::string path;
        float scale = 1.0f;
    };
    static Model modelFor(ItemType itemType, PlayerCharacter::HumanWeapons weapon, ArcadePowerType power);
    // Powers that stand still on the ground and play the power pick-up
    // sound; the bonus, the heart and the cooldown reset spin like items.
    static bool isStillPower(ItemType itemType, ArcadePowerType power);
};

std::string_view enumName(ItemEnums::ItemType t);
