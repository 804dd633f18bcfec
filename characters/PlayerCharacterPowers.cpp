// What picked-up items and arcade powers do to a character: campaign items
// act at once, most arcade powers run for the character's power duration,
// each as its own CharacterPower component, and are undone when it ends.
#include <algorithm>
#include <mutex>

#include "audio/AudioManager.h"
#include "audio/CharacterAudioSources.h"
#include "characters/CharacterPower.h"
#include "characters/CharacterPowerEffects.h"
#include "characters/PlayerCharacter.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "ui/HpPanel.h"
#include "characters/Joystick.h"
#include "ui/UI_game.h"
#include "visuals/Effect.h"

namespace {

using P = ItemEnums::ArcadePowerType;
using T = ItemEnums::ItemType;

// One ammo item pays out both amounts: 25 ordinary rounds and 5 special ones.
constexpr int32_t kAmmoPickup = 25;
constexpr int32_t kAmmoSpecialPickup = 5;
// The power sound fades this long when the last power runs out, and stops
// dead when the character dies.
constexpr float kPowerSoundFade = 0.3f;

// An empty reference is skipped, so callers can pass an effect slot that was never filled.
void playEffect(const vk::Ref<Effect>& e) {
    if (Effect* fx = e.get()) fx->PlayEffects();
}
void stopEffect(const vk::Ref<Effect>& e) {
    if (Effect* fx = e.get()) fx->StopEffects();
}

// The aim stick goes while the power aims for the player, and comes back
// when it ends.
void showAimStick(LevelManager* m, bool visible) {
    ::UI_game* hud = m ? m->UI_game.get() : nullptr;
    if (Joystick* stick = hud ? hud->joystick2.get() : nullptr) stick->gameObject().setActive(visible);
}

}  // namespace

// Item types without a case here have no effect. The itemID matters only for coins, where it is
// noted as collected; init() passes -1 for the level's start item.
void PlayerCharacter::activateItem(ItemEnums::ItemType itemType, int32_t itemID) {
    LevelManager* m = manager.get();
    switch (itemType) {
        case T::AMMO: {
            // Each call may put a weapon in hand if its count was empty. The special one runs
            // second, so a soldier who was out of both and owns both kinds ends up holding the
            // special weapon.
            increaseBullets(kAmmoPickup);
            increaseBulletsSpecial(kAmmoSpecialPickup);
            CharacterAudioSources* sources = audioSources.get();
            vk::AudioSource* source = sources ? sources->weaponSound2.get() : nullptr;
            if (source && sources->reloadClip && !GameManager::soundMuted()) {
                source->clip = sources->reloadClip;
                source->play();
            }
            break;
        }
        case T::ARMOR:
            // Stored in playerStats as well, because setupHumanStats() sets the character's armour
            // from there and would otherwise take it off again.
            if (m) m->playerStats.hasArmor = true;
            activateArmor();
            break;
        case T::HEALTH:
            hitpoints = hitpointsMax;
            updateHitpoints();
            break;
        case T::COIN:
            if (PlayerData* record = GameManager::playerData.get()) {
                {
                    // The leaderboard worker pays award coins into the same count.
                    std::lock_guard<std::recursive_mutex> lock(GameManager::recordLock());
                    record->profileData.numCoins += 1;
                    if (LevelProgress* progress = GameManager::currentLevelProgress.get())
                        progress->coinsCollected.push_back(itemID);
                }
                // Runs after the inner block has released the record lock.
                GameManager::Save();
            }
            break;
        // Sets just the flag. init() clears it, applies the level's start item and then reads it
        // for the campaign cool-down, in that order.
        case T::RAPID_GRENADES: POWER_rapidGrenades = true; break;
        default: break;
    }
}

void PlayerCharacter::activateArcadePower(ItemEnums::ArcadePowerType powerType) {
    LevelManager* m = manager.get();
    if (AudioManager* audio = AudioManager::instance.get()) audio->playPowerSound(powerType);
    powersTaken += 1;
    // Instant powers clear this, so they get no CharacterPower component, and resetArcadePower()
    // has no case for them.
    bool timed = true;
    switch (powerType) {
        case P::COMBO_SCORE_INCREASE:
            if (m) m->increaseScoreMultiplier(0.1f);
            timed = false;
            break;
        case P::COMBO_SCORE_3:
            if (m) m->setScoreMultiplierBonus(3.0f);
            break;
        // The multipliers are assigned, not multiplied in, so taking the power twice still gives
        // 2.0 and not 4.0, and the reset can simply write 1.0.
        case P::FIRE_RATE: fireMultiplier = 2.0f; break;
        case P::MOVEMENT_SPEED:
            speedMultiplier = 1.5f;
            if (characterType == CharacterTypes::VEHICLE)
                if (CharacterPowerEffects* fx = powerEffects.get()) {
                    playEffect(fx->dodgeParticles1);
                    playEffect(fx->dodgeParticles2);
                }
            // The new multiplier reaches the body only through this call, so it has to come after
            // the assignment.
            updateMovementSpeed();
            break;
        case P::ABILITY_DURATION: abilityDurationMultiplier = 2.0f; break;
        case P::INVINCIBILITY: POWER_invincible = true; break;
        case P::BIG_BULLETS: POWER_bigBullets = true; break;
        case P::GO_THROUGH_BULLETS: POWER_goThroughBullets = true; break;
        case P::AUTO_AIM:
            POWER_autoAim = true;
            detectAutoAim();
            autoAimTimer = 0.0f;
            if (Weapon* w = weapon.get()) w->setColor(false);
            if (isPlayer) showAimStick(m, false);
            break;
        case P::HEALTH:
            increaseHealth(GAMERULES::powerHealthEffect);
            timed = false;
            break;
        case P::COOLDOWNS:
            resetSecondaryCD(true);
            resetExtraCD(true);
            timed = false;
            break;
        case P::NONE:
        case P::ENEMY_ABILITY: break;
    }
    // powerDuration comes from the character's upgrade, worked out in setupArcadeVariables().
    if (timed) beginArcadePower(powerType, powerDuration);
}

// durationTarget counts only for a power that is not yet running; a repeat restarts the existing
// component and passes no new length.
void PlayerCharacter::beginArcadePower(ItemEnums::ArcadePowerType powerType, float durationTarget) {
    CharacterPowerEffects* fx = powerEffects.get();
    auto running = std::find_if(activePowers.begin(), activePowers.end(), [powerType](const vk::Ref<CharacterPower>& p) {
        return p.get() && p->powerType == powerType;
    });
    if (running != activePowers.end()) {
        // The same power again starts its clock over; it never stacks.
        running->get()->resetDuration();
    } else {
        LevelManager* m = manager.get();
        // In the tank arcade mode the speed power gets no effect object; a vehicle shows it with
        // the dodge particles started in activateArcadePower().
        const bool tankSpeed = powerType == P::MOVEMENT_SPEED && m && m->isArcade &&
                               m->arcadeType == LevelManager::ArcadeTypes::TANK;
        vk::GameObject* effectObject = nullptr;
        if (fx && powerType != P::AUTO_AIM && !tankSpeed) {
            fx->beginEffect(powerType);
            effectObject = fx->getEffect(powerType);
        }
        // effectObject may still be null here, for auto aim, for tank speed or when the character
        // has no power effects.
        CharacterPower* power = gameObject().addComponent<CharacterPower>();
        power->init(powerType, durationTarget, *this, effectObject);
        activePowers.emplace_back(power);
    }
    if (fx) playEffect(fx->activatePowerEffect);
}

// Takes one power off the character: out of the list first, then its effect undone, then the
// component destroyed. The type is read from the component, so destroying it has to stay last.
void PlayerCharacter::endArcadePower(CharacterPower& power, bool instant) {
    power.isSetup = false;
    // Also sweeps out references whose component is already gone, so that they cannot keep the
    // list from becoming empty.
    std::erase_if(activePowers, [&power](const vk::Ref<CharacterPower>& p) { return !p.get() || p.get() == &power; });
    resetArcadePower(power.powerType);
    vk::destroy(power);
    // The sound is shared by the running powers. With two active, the end of the first leaves it
    // playing, and the end of the second fades it over 0.3, or cuts it at once if instant is set.
    if (activePowers.empty()) stopPowerSound(instant ? 0.0f : kPowerSoundFade);
}

// Writes the neutral value back for one power type. endEffect() is called for powers that began no
// effect object too, such as auto aim.
void PlayerCharacter::resetArcadePower(ItemEnums::ArcadePowerType powerType) {
    LevelManager* m = manager.get();
    if (CharacterPowerEffects* fx = powerEffects.get()) fx->endEffect(powerType);
    switch (powerType) {
        case P::COMBO_SCORE_3:
            if (m) m->setScoreMultiplierBonus(1.0f);
            break;
        case P::FIRE_RATE: fireMultiplier = 1.0f; break;
        case P::MOVEMENT_SPEED:
            speedMultiplier = 1.0f;
            if (CharacterPowerEffects* fx = powerEffects.get()) {
                stopEffect(fx->dodgeParticles1);
                stopEffect(fx->dodgeParticles2);
            }
            updateMovementSpeed();
            break;
        case P::ABILITY_DURATION: abilityDurationMultiplier = 1.0f; break;
        case P::INVINCIBILITY: POWER_invincible = false; break;
        case P::BIG_BULLETS: POWER_bigBullets = false; break;
        case P::GO_THROUGH_BULLETS: POWER_goThroughBullets = false; break;
        case P::AUTO_AIM:
            isAutoAiming = false;
            POWER_autoAim = false;
            if (isPlayer) showAimStick(m, true);
            if (Weapon* w = weapon.get()) w->setColor(true);
            break;
        default: break;
    }
}

// Health is capped at the maximum: with 2.5 of 3 left, a gain of 1 gives 3. The panel hears of the
// heart before updateHitpoints() hands it the new count, and hears of it even when health was
// already full.
void PlayerCharacter::increaseHealth(float hp) {
    hitpoints = std::min(hitpointsMax, hitpoints + hp);
    LevelManager* m = manager.get();
    ::UI_game* hud = m ? m->UI_game.get() : nullptr;
    if (HpPanel* panel = hud ? hud->hpPanelArcade.get() : nullptr) panel->notifyHeart();
    updateHitpoints();
}
