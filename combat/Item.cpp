/*
 * Builds the things a player can pick up, shows them and pays them out. setup finds the level and
 * calls setupItem, which picks a template from the item's kind, strips it down to a plain model
 * and hangs it under the item; update then spins that model. collect, called by ItemHitbox while a
 * body stands in the trigger, marks the item as taken, shows the effect, hands the kind to the
 * player and leaves the object to a timed destroy. The kind fields have to be set before setupItem
 * runs, because the model is chosen there.
 */
#include "combat/Item.h"

#include "audio/AudioManager.h"
#include "audio/CharacterAudioSources.h"
#include "combat/Coin.h"
#include "combat/PowerItem.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/AlarmTrigger.h"
#include "level/LevelManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "ui/TargetCircle.h"
#include "ui/UI_game.h"

namespace {

using T = ItemEnums::ItemType;
using P = ItemEnums::ArcadePowerType;
using W = PlayerCharacter::HumanWeapons;

// Spinning items turn this fast about their up axis.
constexpr float kSpinDegreesPerSecond = 90.0f;
// The model sits this far below the item's origin, on the ground.
constexpr float kModelDrop = 0.33f;
constexpr float kDestroySeconds = 3.0f;
constexpr float kNoticeSeconds = 2.5f;
// Armour is drawn see-through so it reads as a vest, not a block.
constexpr float kArmorAlpha = 0.6f;

// Falls back to a scene search when no instance is registered, and may still return null, so
// manager is checked before each use.
LevelManager* findManager(const vk::Component& c) {
    if (LevelManager* m = LevelManager::instance.get()) return m;
    return c.gameObject().scene().findObjectOfType<LevelManager>();
}

}  // namespace

// For kinds without a path of their own in modelFor, this text becomes the end of the template
// path, so changing a string here changes which model is loaded.
std::string_view enumName(ItemEnums::ItemType t) {
    switch (t) {
        case T::NONE: return "NONE";
        case T::WEAPON: return "WEAPON";
        case T::SHIELD: return "SHIELD";
        case T::AMMO: return "AMMO";
        case T::SPEED: return "SPEED";
        case T::FIRE: return "FIRE";
        case T::INVINCIBLE: return "INVINCIBLE";
        case T::ARMOR: return "ARMOR";
        case T::HEALTH: return "HEALTH";
        case T::COIN: return "COIN";
        case T::RAPID_GRENADES: return "RAPID_GRENADES";
        case T::ARCADE_POWER: return "ARCADE_POWER";
    }
    return "";
}

// Any arcade power but the three named counts as still, NONE included, so a power added to the
// enumeration stands still until it is listed here.
bool Item::isStillPower(ItemType type, ArcadePowerType power) {
    return type == T::ARCADE_POWER && power != P::COMBO_SCORE_INCREASE && power != P::HEALTH &&
           power != P::COOLDOWNS;
}

// Weapons, ammunition and armour have fixed entries; the rest build their path from enumName. COIN
// gives prefabs/Items/COIN at 1.0, and ARCADE_POWER with FIRE_RATE gives
// prefabs/Items/Powers/FIRE_RATE at 0.66.
Item::Model Item::modelFor(ItemType type, PlayerCharacter::HumanWeapons weapon, ArcadePowerType power) {
    if (type == T::WEAPON) {
        switch (weapon) {
            case W::PISTOL: return {"prefabs/Weapons/WEAPON_1", 0.6f};
            case W::ASSAULT_RIFLE: return {"prefabs/Weapons/WEAPON_2", 0.35f};
            case W::RPG: return {"prefabs/Weapons/WEAPON_3", 0.275f};
            case W::SNIPER: return {"prefabs/Weapons/WEAPON_4", 0.35f};
            case W::MINI_GUN: return {"prefabs/Weapons/WEAPON_5", 0.375f};
            case W::GRENADE: return {"prefabs/Grenades/GrenadeGraphics_2", 1.0f};
            case W::NO_WEAPON:
            case W::MELEE_1: return {"", 1.0f};
        }
        return {"", 1.0f};
    }
    if (type == T::AMMO) return {"prefabs/Items/AMMO", 0.275f};
    if (type == T::ARMOR) return {"prefabs/Items/ARMOR", 0.5f};
    if (type == T::ARCADE_POWER) {
        float scale = power == P::HEALTH || power == P::COOLDOWNS ? 1.0f
                      : power == P::COMBO_SCORE_INCREASE           ? 0.75f
                                                                   : 0.66f;
        return {"prefabs/Items/Powers/" + std::string(enumName(power)), scale};
    }
    return {"prefabs/Items/" + std::string(enumName(type)), 1.0f};
}

void Item::setup() {
    manager = findManager(*this);
    if (TargetCircle* circle = targetCircle.get()) circle->setupColor(TargetCircle::CircleColors::BLUE);
    setupItem();
}

void Item::setupItem() {
    if (vk::GameObject* old = itemGraphics.get()) {
        old->setActive(false);
        vk::destroy(*old);
    }
    itemGraphics = {};
    powerItem = {};

    const Model model = modelFor(itemType, humanWeaponType, powerType);
    if (vk::AudioSource* source = audioSource.get()) source->clip = isStillPower(itemType, powerType) ? soundPower : soundItem;

    // With an empty path no model is built: itemGraphics stays empty and update has nothing to
    // spin, yet the item can still be collected.
    vk::GameObject* obj = model.path.empty() ? nullptr : vk::Resources::instantiate(model.path).get();
    if (obj) {
        // A model is only something to look at: a coin item shows the loose
        // coin's template, which must not pay out a second time on its own.
        for (vk::Collider* c : obj->getComponentsInChildren<vk::Collider>(true)) {
            c->setEnabled(false);
            vk::destroy(*c);
        }
        if (Coin* coin = obj->getComponent<Coin>()) vk::destroy(*coin);
        std::vector<vk::Renderer*> renderers = obj->getComponentsInChildren<vk::Renderer>(true);
        for (vk::Renderer* r : renderers) {
            r->shadowCastingMode = vk::ShadowCastingMode::Off;
            r->receiveShadows = false;
            if (itemType != T::ARMOR) continue;
            for (vk::Material* m : r->materials()) {
                m->color.a = kArmorAlpha;
                m->blend = vk::BlendMode::Transparent;
            }
        }
        // The model stands at the item's own origin; a scene item's model is
        // put on the ground on the first frame, a spawned one is placed with
        // its item.
        vk::Transform& t = obj->transform();
        t.setParent(&transform(), false);
        t.setLocalPosition(vk::Vec3(0.0f));
        t.setLocalRotation(vk::math::kIdentity);
        t.setLocalScale(vk::Vec3(model.scale));
        // With a single renderer, the offsets and turns of children and grandchildren are cleared,
        // so the mesh sits on the item's origin and spins in place. With several renderers they
        // are kept, because they hold the parts in position against each other. Child scales stay
        // as the template has them.
        if (renderers.size() == 1) {
            for (int i = 0; i < t.childCount(); ++i) {
                vk::Transform* child = t.child(i);
                child->setLocalPosition(vk::Vec3(0.0f));
                child->setLocalRotation(vk::math::kIdentity);
                for (int j = 0; j < child->childCount(); ++j) {
                    child->child(j)->setLocalPosition(vk::Vec3(0.0f));
                    child->child(j)->setLocalRotation(vk::math::kIdentity);
                }
            }
        }
        itemGraphics = obj;
        if (itemType != T::WEAPON) powerItem = obj->getComponentInChildren<PowerItem>(true);
    }

    // An AlarmTrigger on the same object makes this an alarmed item: its light comes on, and
    // collect later raises the alarm through the reference kept here.
    AlarmTrigger* alarm = getComponent<AlarmTrigger>();
    alarmTrigger = alarm;
    if (vk::Light* light = alertLight.get()) light->setEnabled(alarm != nullptr);
    rotationFixed = false;
}

void Item::update() {
    vk::GameObject* model = itemGraphics.get();
    // Still powers leave here, so they also miss the placement below and stay at the item's
    // origin.
    if (!model || isStillPower(itemType, powerType)) return;
    vk::Transform& m = model->transform();
    const vk::Vec3 axis = customRotation ? m.forward() : m.up();
    // A full turn takes 4 s; a frame of 0.02 s turns the model by 1.8 degrees.
    m.rotate(axis, kSpinDegreesPerSecond * vk::Time::deltaTime(), vk::Space::World);
    // Done once per model. It overwrites this frame's spin with the item's own rotation, and later
    // frames turn on from there. With zAdjustment 0 the model lands 0.33 below the item along the
    // item's own up axis, whichever way that points on the planet.
    if (!rotationFixed) {
        const vk::Transform& self = transform();
        m.setPosition(self.position() + self.forward() * zAdjustment - self.up() * kModelDrop);
        m.setRotation(self.rotation());
        rotationFixed = true;
    }
}

void Item::collect(PlayerCharacter& player) {
    LevelManager* m = manager.get();
    ::UI_game* hud = m ? m->UI_game.get() : nullptr;
    // A vehicle may collect only in arcade; without a manager the level counts as not arcade. The
    // refusal comes before isCollected is set, so the item stays for a later visit on foot.
    if (player.characterType != PlayerCharacter::CharacterTypes::HUMAN && !(m && m->isArcade)) {
        if (hud) {
            hud->showFeedback("Exit vehicle", kNoticeSeconds);
            hud->notifyVehicleButton(false);
        }
        return;
    }
    if (isCollected) return;
    if (vk::Light* light = alertLight.get()) light->setEnabled(false);
    // Set before anything is handed over: the object lives on for kDestroySeconds, and the trigger
    // may report the player again in that time.
    isCollected = true;

    const vk::Vec3 at = transform().position();
    if (itemType == T::ARCADE_POWER) {
        if (m && powerType == P::COOLDOWNS) m->showEffectCooldown(at);
        if (m && powerType == P::HEALTH) m->showEffectHeal(at);
        if (m && powerType == P::COMBO_SCORE_INCREASE) m->showEffectBonus(at);
    } else if (itemType == T::COIN) {
        if (m) m->showEffectCoin(at);
        if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::COIN, 1.0f, -1);
    } else if (vk::ParticleSystem* ps = particles.get()) {
        ps->play();
    }

    if (vk::GameObject* model = itemGraphics.get()) model->setActive(false);
    if (TargetCircle* circle = targetCircle.get()) circle->gameObject().setActive(false);
    // The delay leaves time for the particles and the pick-up sound, and keeps the item alive for
    // the rest of this method.
    vk::destroy(gameObject(), kDestroySeconds);

    vk::AudioSource* source = audioSource.get();
    auto playPickup = [source] {
        if (source && !GameManager::soundMuted()) source->play();
    };
    if (itemType == T::ARCADE_POWER) {
        playPickup();
        player.activateArcadePower(powerType);
    } else if (itemType == T::WEAPON && humanWeaponType == W::GRENADE) {
        player.grenadeType = PlayerCharacter::GrenadeTypes::GRENADE_2;
        playPickup();
        if (hud && player.characterType == PlayerCharacter::CharacterTypes::HUMAN) {
            hud->notifySecondaryButton();
            hud->isNotifyingSecondary = false;
        }
    } else if (itemType == T::WEAPON) {
        player.setupHumanWeapon(humanWeaponType, true, false, false, false);
        if (player.characterType != PlayerCharacter::CharacterTypes::HUMAN) playPickup();
    } else {
        player.activateItem(itemType, itemID);
        if (itemType != T::AMMO && itemType != T::COIN) playPickup();
    }

    if (m)
        if (AlarmTrigger* alarm = alarmTrigger.get()) m->triggerAlarm(*alarm);
}

void Item::initGraphicsLayer(int /*layerID*/, bool /*setColor*/) {}
