/*
 * Fills, slides and runs the panel where coins buy upgrade levels. setup wires the tab and buy
 * buttons once and leaves the panel inactive; show then picks the fire rate upgrade and starts the
 * slide that update carries out frame by frame. A tab click goes to init, which reads the level
 * from the current set, works out text and price and keeps the choice in itemType and itemCost.
 * buyUpgrade works from those two fields, changes the record under its lock and calls init again.
 * setup must come before show, since it measures both slide positions.
 */
#include "ui/UpgradesPanel.h"

#include <cmath>
#include <mutex>

#include <fmt/format.h>

#include "audio/AudioManager.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/CoinText.h"
#include "ui/UI_game.h"
#include "ui/UpgradeBtn.h"
#include "ui/UpgradesTab.h"

namespace {

using Type = UpgradesPanel::UpgradeTypes;

// Shortest decimal text, so 105 reads "105" and 3.2 reads "3.2".
std::string number(float v) { return fmt::format("{}", v); }
// Rounding to a whole number keeps float error out of the text: 1.056 becomes 105.6, then 106, and
// reads "106%".
std::string percent(float effect) { return number(std::nearbyint(effect * 100.0f)) + "%"; }
// Scales up, rounds and scales back to keep one decimal: 3.24 gives 32.4, then 32, and reads
// "3.2s".
std::string tenthsOfSeconds(float seconds) { return number(std::nearbyint(seconds * 10.0f) / 10.0f) + "s"; }

void setText(const vk::Ref<vk::ui::Text>& ref, const std::string& s) {
    if (vk::ui::Text* t = ref.get()) t->text = s;
}

void setActive(const vk::Ref<vk::GameObject>& ref, bool on) {
    if (vk::GameObject* g = ref.get()) g->setActive(on);
}

// Moves at most step along the straight line and lands exactly on the target instead of passing
// it. From (0, -650) to (0, 0) with step 16 the factor is 16/650, which gives (0, -634). The zero
// length test prevents a division by 0 even for a negative step.
vk::Vec2 moveTowards(vk::Vec2 from, vk::Vec2 to, float step) {
    const vk::Vec2 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= step || len == 0.0f) return to;
    return from + d * (step / len);
}

}  // namespace

// Touches no panel state. Hitpoints, power duration and freeze duration come from their own rules
// on the level; the other texts are built from effect. The unit and the items give two empty
// strings.
UpgradesPanel::Shown UpgradesPanel::describe(UpgradeTypes type, int level, LevelManager::ArcadeTypes arcadeType) {
    const float effect = GAMERULES::getUpgradeEffect(level);
    switch (type) {
        case Type::UPGRADES_FIRE_RATE: return {"Attack Rate", percent(effect)};
        case Type::UPGRADES_ATK_DAMAGE: return {"Attack damage", percent(effect)};
        case Type::UPGRADES_MOVEMENT_SPEED: return {"Movement Speed", percent(effect)};
        case Type::UPGRADES_ABILITY_EFFECT:
            switch (arcadeType) {
                case LevelManager::ArcadeTypes::SNIPER:
                    return {"Vision Duration", tenthsOfSeconds(GAMERULES::visionDurationArcade * effect)};
                case LevelManager::ArcadeTypes::RIFLE: return {"Nuke Damage", percent(effect)};
                case LevelManager::ArcadeTypes::TANK: return {"Flame Damage", percent(effect)};
            }
            break;
        case Type::UPGRADES_HITPOINTS: return {"Hitpoints", number(GAMERULES::getHPMax(level))};
        case Type::UPGRADES_POWER_DURATION: return {"Power-Up Duration", number(GAMERULES::getPowerDuration(level)) + "s"};
        case Type::UPGRADES_COINS: return {"Coin Rewards", percent(effect)};
        case Type::UPGRADES_UNIT: return {"", ""};
        case Type::UPGRADES_ABILITY2_EFFECT:
            return {"Freeze Duration", tenthsOfSeconds(GAMERULES::getAbility2Duration(level))};
        case Type::ITEMS: break;
    }
    return {"", ""};
}

// Returns a pointer into the caller's set, so init reads and buyUpgrade raises the level through
// one mapping. Both test for null, which means the type cannot be bought. A new upgrade type needs
// a case here, in describe and in tabOf.
int32_t* UpgradesPanel::upgradeField(CharacterUpgrades& set, UpgradeTypes type) {
    switch (type) {
        case Type::UPGRADES_FIRE_RATE: return &set.attackRate;
        case Type::UPGRADES_ATK_DAMAGE: return &set.attackDamage;
        case Type::UPGRADES_MOVEMENT_SPEED: return &set.movementSpeed;
        case Type::UPGRADES_ABILITY_EFFECT: return &set.abilityEffect;
        case Type::UPGRADES_HITPOINTS: return &set.hitpointsEffect;
        case Type::UPGRADES_POWER_DURATION: return &set.powerDuration;
        case Type::UPGRADES_COINS: return &set.coins;
        case Type::UPGRADES_ABILITY2_EFFECT: return &set.ability2Effect;
        case Type::UPGRADES_UNIT:
        case Type::ITEMS: break;
    }
    return nullptr;
}

void UpgradesPanel::setup() {
    // The guard keeps a second setup from adding the click handlers again, which would make one
    // click buy twice. It also keeps startPosition from being measured after a slide has moved the
    // panel.
    if (!isSetup) {
        vk::Ref<UpgradesPanel> self = this;
        auto wireTab = [&](const vk::Ref<UpgradesTab>& tab, UpgradeTypes type) {
            UpgradesTab* t = tab.get();
            if (!t) return;
            t->itemType = type;
            if (vk::ui::Button* b = t->button.get()) {
                // The handler looks the panel up at click time and does nothing if the reference
                // yields null.
                b->onClick.add([self, type] {
                    if (UpgradesPanel* p = self.get()) p->init(type);
                });
            }
        };
        wireTab(tabUpgFireRate, Type::UPGRADES_FIRE_RATE);
        wireTab(tabUpgAtkDamage, Type::UPGRADES_ATK_DAMAGE);
        wireTab(tabUpgMovementSpeed, Type::UPGRADES_MOVEMENT_SPEED);
        wireTab(tabUpgHitpoints, Type::UPGRADES_HITPOINTS);
        wireTab(tabUpgAbilityEffect, Type::UPGRADES_ABILITY_EFFECT);
        wireTab(tabUpgAbility2Effect, Type::UPGRADES_ABILITY2_EFFECT);
        wireTab(tabUpgPowerDuration, Type::UPGRADES_POWER_DURATION);
        wireTab(tabUpgCoins, Type::UPGRADES_COINS);
        if (UpgradeBtn* u = upgradeBtn.get()) {
            if (vk::ui::Button* b = u->button.get()) {
                b->onClick.add([self] {
                    if (UpgradesPanel* p = self.get()) p->buyUpgrade();
                });
            }
        }
        if (auto* rt = getComponent<vk::ui::RectTransform>()) {
            startPosition = rt->anchoredPosition;
            // Puts the panel its own height plus 50 below zero: a height of 600 gives y = -650,
            // with x unchanged so the slide is vertical.
            hiddenPosition = {startPosition.x, -(rt->size().y + 50.0f)};
        }
    }
    // Runs on every setup, not just the first, so the panel follows the current level.
    manager = LevelManager::instance;
    gameObject().setActive(false);
    setActive(overlay, false);
    isSetup = true;
}

void UpgradesPanel::show() {
    isHiding = false;
    // Text, price and tabs are filled before the object is activated, so old content never shows.
    init(Type::UPGRADES_FIRE_RATE);
    if (auto* rt = getComponent<vk::ui::RectTransform>()) rt->anchoredPosition = hiddenPosition;
    isShowing = true;
    animationTimer = 0.0f;
    gameObject().setActive(true);
}

// Only sets the state; update does the moving and switches the object off after a full second.
void UpgradesPanel::hide() {
    // A hide during the slide-in turns it round instead of fighting it.
    isShowing = false;
    isHiding = true;
    animationTimer = 0.0f;
}

void UpgradesPanel::update() {
    if (!isShowing && !isHiding) return;
    const float dt = vk::Time::deltaTime();
    animationTimer += dt;
    if (auto* rt = getComponent<vk::ui::RectTransform>()) {
        // Steps scale with dt, so speed does not depend on frame rate. From y = -650 to 0 the way
        // in takes 0.65 s and the way out about 0.33 s.
        rt->anchoredPosition = isShowing ? moveTowards(rt->anchoredPosition, startPosition, 1000.0f * dt)
                                         : moveTowards(rt->anchoredPosition, hiddenPosition, 2000.0f * dt);
    }
    // The slide ends by time, not by arrival. At 1000 units a second the way in covers about 1000
    // units, so a longer distance needs a longer time or a higher speed.
    if (animationTimer < 1.0f) return;
    if (isHiding) gameObject().setActive(false);
    isShowing = false;
    isHiding = false;
}

// The unit has no tab and yields null, as does an unassigned reference, so callers must test the
// result.
UpgradesTab* UpgradesPanel::tabOf(UpgradeTypes type) const {
    switch (type) {
        case Type::UPGRADES_FIRE_RATE: return tabUpgFireRate.get();
        case Type::UPGRADES_ATK_DAMAGE: return tabUpgAtkDamage.get();
        case Type::UPGRADES_MOVEMENT_SPEED: return tabUpgMovementSpeed.get();
        case Type::UPGRADES_ABILITY_EFFECT: return tabUpgAbilityEffect.get();
        case Type::UPGRADES_HITPOINTS: return tabUpgHitpoints.get();
        case Type::UPGRADES_POWER_DURATION: return tabUpgPowerDuration.get();
        case Type::UPGRADES_COINS: return tabUpgCoins.get();
        case Type::UPGRADES_ABILITY2_EFFECT: return tabUpgAbility2Effect.get();
        case Type::ITEMS: return tabItems.get();
        case Type::UPGRADES_UNIT: break;
    }
    return nullptr;
}

// A running level's own set wins over the menu choice. The result is a live reference, so a change
// through it changes the set itself.
CharacterUpgrades& UpgradesPanel::upgrades() const {
    if (LevelManager* m = manager.get()) return m->getCharacterUpgrades();
    // Outside a level the set of the arcade mode last chosen in the menus.
    static PlayerData noRecord;
    // noRecord is static so that the returned reference outlives the call. It is never saved;
    // buyUpgrade leaves before using it when there is no record.
    PlayerData& data = GameManager::playerData ? *GameManager::playerData : noRecord;
    switch (GameManager::arcadeLevelMode) {
        case GameManager::ArcadeLevelsMode::TANK: return data.characterUpgrades_TANK;
        case GameManager::ArcadeLevelsMode::SNIPER: return data.characterUpgrades_SNIPER;
        default: return data.characterUpgrades_RIFLE;
    }
}

void UpgradesPanel::init(UpgradeTypes upgradeType) {
    // Every tab is switched off first and only the chosen one on again below, so two can never
    // look active together.
    for (UpgradesTab* t : {tabUpgFireRate.get(), tabUpgAtkDamage.get(), tabUpgMovementSpeed.get(),
                           tabUpgHitpoints.get(), tabUpgAbilityEffect.get(), tabUpgAbility2Effect.get(),
                           tabUpgPowerDuration.get(), tabUpgCoins.get(), tabItems.get()})
        if (t) t->init(false);
    itemType = upgradeType;
    if (!manager.get()) manager = LevelManager::instance;
    CharacterUpgrades& set = upgrades();

    if (upgradeType != Type::ITEMS) {
        int32_t* field = upgradeField(set, upgradeType);
        // This is the level already owned, with 0 standing in for types that have no field.
        const int level = field ? *field : 0;
        LevelManager::ArcadeTypes arcadeType = LevelManager::ArcadeTypes::RIFLE;
        // Follows the same order as upgrades(): the level first, then the menu mode, with RIFLE
        // for whatever is left, so text and set belong to the same mode.
        if (LevelManager* m = manager.get()) {
            arcadeType = m->arcadeType;
        } else if (GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::TANK) {
            arcadeType = LevelManager::ArcadeTypes::TANK;
        } else if (GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::SNIPER) {
            arcadeType = LevelManager::ArcadeTypes::SNIPER;
        }
        const Shown shown = describe(upgradeType, level, arcadeType);
        // The price is looked up by the owned level: at level 2 it is the cost of going to 3.
        // buyUpgrade charges this stored value.
        itemCost = GAMERULES::getUpgradeCost(level);
        setText(headerText, shown.header);
        setText(headerTextShadow, shown.header);
        setText(valueText, shown.value);
        setText(valueTextShadow, shown.value);
        const int coins = GameManager::playerData ? GameManager::playerData->profileData.numCoins : 0;
        // An upgrade with no field in the record cannot be bought: its coins would buy nothing.
        if (UpgradeBtn* b = upgradeBtn.get()) b->init(static_cast<float>(itemCost), field && coins >= itemCost);
        if (UpgradesTab* t = tabOf(upgradeType)) t->init(true);
        setActive(defaultUpgradesPanel, true);
        setActive(extraItemsPanel, false);
    } else {
        // itemCost keeps its previous value here, which is harmless because ITEMS has no field and
        // buyUpgrade refuses it.
        if (UpgradesTab* t = tabOf(upgradeType)) t->init(true);
        setActive(defaultUpgradesPanel, false);
        setActive(extraItemsPanel, true);
    }
    if (CoinText* c = coinText.get()) c->refresh();
}

void UpgradesPanel::buyUpgrade() {
    // The tap sounds for each press, even if the purchase is then refused.
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::TAP, 1.0f, -1);
    LevelManager* m = manager.get();
    // The first press ends the upgrade hint whether or not the coins suffice, because this comes
    // before the checks.
    if (::UI_game* hud = m ? m->UI_game.get() : nullptr; hud && hud->tutorialUpgradeActive) {
        if (vk::GameObject* o = hud->overlay.get()) o->setActive(true);
        hud->endUpgradeTutorial(true);
    }
    if (!GameManager::playerData) return;
    {
        // The leaderboard worker pays awards into the same coins under this lock.
        std::lock_guard lock(GameManager::recordLock());
        ProfileData& profile = GameManager::playerData->profileData;
        int32_t* field = upgradeField(upgrades(), itemType);
        // Coins may have changed since init drew the button, so the price is tested again under
        // the lock. Test, level and payment stay in one locked block: with 500 coins and a price
        // of 300, level 2 becomes 3 and 200 coins remain.
        if (!field || profile.numCoins < itemCost) return;
        *field += 1;
        profile.numCoins -= itemCost;
        GameManager::Save();
    }
    // Redraws with the new level and stores its price; without this the next press would charge
    // the old one. It runs after the lock is released.
    init(itemType);
}
