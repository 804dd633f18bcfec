/*
 * Turns hits into lost armour, lost hitpoints and death, and keeps the state of freezing,
 * invincibility and damage over time. damagePlayer first drops hits that do not count, then sets
 * the amount from the kind of hit and the game rules, stores the new hitpoints and lets the
 * character type decide the reaction. A lethal hit leads to killCharacter or hands the vehicle to
 * its own explode. killCharacter runs its body once, guarded by hasDied, and settles score, drops
 * and cleanup. Delayed and repeated damage also goes through damagePlayer, so armour and
 * invincibility apply to it as well.
 */
#include <cmath>
#include <vector>

#include "audio/CharacterAudioSources.h"
#include "characters/CharacterBody.h"
#include "characters/CharacterPower.h"
#include "characters/CharacterPowerEffects.h"
#include "characters/DamageRules.h"
#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/HumanAnimator.h"
#include "combat/HumanProperties.h"
#include "combat/Turret.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/ArcadeVariables.h"
#include "level/FollowTargetObject.h"
#include "level/ItemSpawner.h"
#include "level/LevelManager.h"
#include "planets/AstarSystem.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "ui/HealthBar.h"
#include "ui/TargetCircle.h"
#include "ui/UI_game.h"

namespace {

using character_body::physicsPosition;
using character_body::graphicsUp;

using CharacterTypes = PlayerCharacter::CharacterTypes;

constexpr float kDestroyBodySeconds = 5.0f;
constexpr float kVoiceVolume = 0.3f;
constexpr float kBigCharacter = 1.5f;
constexpr int kBloodHit = 1;
constexpr int kBloodSplat = 3;

// The physics transform comes first; the bullet's own transform serves when there is no body or
// the body has none.
vk::Vec3 bulletPosition(const Bullet& b) {
    if (GravityObject* body = b.gravityObject.get())
        if (vk::Transform* t = body->physicsTransform.get()) return t->position();
    return b.transform().position();
}

vk::Vec3 shooterPosition(const Bullet& b) {
    vk::GameObject* shooter = b.shooterObject.get();
    // When the shooter no longer exists, the bullet's position stands in for it, so callers still
    // get a usable point.
    if (!shooter) return bulletPosition(b);
    if (PlayerCharacter* pc = shooter->getComponent<PlayerCharacter>()) return physicsPosition(*pc);
    return shooter->transform().position();
}

bool goreHidden() {
    const PlayerData* data = GameManager::playerData.get();
    // Without player data there is no setting to read, and blood is shown.
    return data && data->settingsData.hideBlood;
}

void hide(const vk::Ref<vk::GameObject>& obj) {
    if (vk::GameObject* g = obj.get()) g->setActive(false);
}

vk::AudioSource* voiceOf(const PlayerCharacter& c) {
    CharacterAudioSources* audio = c.audioSources.get();
    return audio ? audio->voiceSound.get() : nullptr;
}

// The hit voice at a random pitch, unless the player muted sound.
void playVoice(vk::AudioSource* voice) {
    if (!voice || GameManager::soundMuted()) return;
    voice->pitch = vk::Random::range(0.85f, 1.15f);
    voice->play();
}

}  // namespace

void PlayerCharacter::damagePlayer(float damage, bool instantKill, bool isExplosion, bool showBlood,
                                   float hitBulletLifeTime, bool playerAttacker, bool showSplat, Bullet* bullet) {
    // Death happens once: a body already killed takes no further hits, so
    // it never dies, scores or screams a second time.
    if (hasDied || !isAlive) return;
    LevelManager* m = manager.get();
    ::UI_game* hud = m ? m->UI_game.get() : nullptr;
    PlayerData* data = GameManager::playerData.get();
    const bool arcadeRules = m && m->isArcadeRules();
    const bool arcadeLevel = m && m->isArcade;

    // Comes before the pause and invincibility tests, so even a hit that does no harm can start
    // this tutorial. Damage without a bullet counts as near; with one, the shooter must be within
    // twice the freeze range.
    if (isPlayer && hud && data && !data->TutorialsData.freezeTutorialCompleted) {
        bool near = !bullet ||
                    glm::length(shooterPosition(*bullet) - physicsPosition(*this)) <= 2.0f * GAMERULES::freezeRange;
        if (near) hud->startFreezeTutorial();
    }

    // A hit that arrives during a pause is dropped and not kept for later.
    if (m && m->isPaused) return;
    // Kept on the character because killCharacter passes it to the score and has no bullet of its
    // own to ask.
    bulletLifeTime = hitBulletLifeTime;
    // Invincibility holds under all rules, dodging only under arcade rules. The test comes before
    // the armour block, so a hit ignored here costs no armour.
    if (POWER_invincible || (isDodging && arcadeRules)) return;

    const bool isNuke = bullet && bullet->bulletType == Bullet::BulletTypes::NUKE;
    bool splat = showSplat;
    // Armour comes off before the armour test below, and the splat is set here for the death
    // effects further down.
    if (isNuke) {
        deactivateArmor();
        if (m && m->isTutorialAnimating && hud) hud->endArcadeTutorial();
        splat = true;
    }

    // Armour takes the whole hit, however large, and is used up by it. An instant kill goes past
    // it.
    if (hasArmor && !instantKill) {
        deactivateArmor();
        // Only the player's own armour is carried in the level's record.
        if (isPlayer && m) m->playerStats.hasArmor = false;
        // The enemy loses no hitpoints, but the hit still gives the player away and starts the
        // chase.
        if (!isPlayer && !isFollowingPlayer) followPlayer(true, false, true);
        if (bullet) bullet->explode(true, bulletPosition(*bullet), false, true, true, false, nullptr);
        return;
    }

    // Concerns a character at 0 that is still alive, such as the player's wrecked vehicle: a hit
    // of 0.5 is ignored, one of 1 or more goes on. The damage is tested as passed in, before the
    // rules below change it.
    if (damage < 1.0f && hitpoints <= 0.0f) return;

    if (isExplosion) {
        splat = true;
        // In arcade levels an explosion's own damage is replaced by a fixed amount, one for the
        // player and one for enemies.
        if (arcadeLevel) damage = isPlayer ? GAMERULES::hazardDamagePlayer : GAMERULES::hazardDamageEnemy;
    }

    if (isNuke) {
        // The player takes nothing from a nuke, and a character already at 0 is not hit again.
        if (isPlayer || hitpoints <= 0.0f) return;
        const CharacterUpgrades& upgrades = m ? m->getCharacterUpgrades() : CharacterUpgrades{};
        damage = GAMERULES::nukeDamagePlayer * GAMERULES::getUpgradeEffect(upgrades.abilityEffect);
    }

    if (arcadeRules) {
        if (!isPlayer) {
            // In sniper mode a bullet that is not the player's takes half of the full hitpoints: 5
            // from a maximum of 10, whatever damage was passed in.
            if (m->arcadeType == LevelManager::ArcadeTypes::SNIPER && bullet && !bullet->playerFired())
                damage = hitpointsMax / 2.0f;
            if (m->arcadeType == LevelManager::ArcadeTypes::TANK && characterType == CharacterTypes::HUMAN && bullet &&
                bullet->playerFired())
                splat = true;
            // A single hit worth the whole bar splats the enemy, even if the bar was not full.
            if (damage >= hitpointsMax) splat = true;
        } else if (!(isExplosion && arcadeLevel)) {
            // An arcade explosion's fixed damage above is the whole hit.
            if (bullet)
                damage = damage_rules::arcadePlayerBulletDamage(m->arcadeType, bullet->weaponType,
                                                                bullet->bulletType, bullet->damage);
            else
                damage *= GAMERULES::damageReceivedMultiplier;
        }
    }

    damage_rules::HitpointsAfter after = damage_rules::hitpointsAfter(hitpoints, damage, isPlayer);
    // instantKill empties humans and turrets only. A vehicle goes past its armour in the same way
    // but then loses just the computed damage.
    const bool instantDeath =
        instantKill && (characterType == CharacterTypes::HUMAN || characterType == CharacterTypes::TURRET);
    if (instantDeath) after.hitpoints = 0.0f;
    const bool lethal = after.hitpoints <= 0.0f;

    // The count lives on the bullet, so it grows with each enemy the same shot kills. The copy on
    // the victim must be made before killCharacter, which passes it to the score.
    if (arcadeRules && m->arcadeType == LevelManager::ArcadeTypes::SNIPER && !isPlayer && lethal && bullet &&
        bullet->playerFired()) {
        bullet->sniperCombo += 1;
        sniperCombo = bullet->sniperCombo;
    }

    if (lethal) {
        // Characters scaled above 1.5 die with the full effect. For smaller ones a lethal hit
        // shows blood only if it also splats.
        if (customScaling > kBigCharacter) {
            showBlood = true;
            splat = true;
        } else {
            showBlood = showBlood && splat;
        }
    }
    if (characterType == CharacterTypes::HUMAN && showBlood && m) {
        const vk::Vec3 pos = physicsPosition(*this);
        const vk::Vec3 up = graphicsUp(*this);
        // With gore hidden, a splat falls back to the small hit effect and the figure stays
        // visible. Otherwise the renderer goes off, as the splat takes the body's place.
        if (!splat || goreHidden()) {
            m->showEffectBlood(pos + up * vk::Random::range(0.3f, 0.6f), kBloodHit,
                               damage_rules::bloodSize(damage) * customScaling);
        } else {
            setRendererState(false);
            m->showEffectBlood(pos + up * 0.3f, kBloodSplat, 3.0f * customScaling);
        }
    }

    // Stored before the reactions below, so that whatever they call works with the new value.
    hitpoints = after.hitpoints;

    switch (characterType) {
        case CharacterTypes::HUMAN: {
            vk::AudioSource* voice = voiceOf(*this);
            HumanProperties* figure = humanProperties.get();
            if (voice) voice->volume = kVoiceVolume;
            bool playSound = true;
            if (!lethal) {
                if (voice && figure) voice->clip = figure->damageSound;
                // A wounded enemy answers by starting the chase and plays no hit sound here; the
                // player does play his.
                if (!isPlayer) {
                    if (!isFollowingPlayer) followPlayer(true, false, true);
                    playSound = false;
                }
            } else {
                // The clip is chosen before the kill and played after it. A splat has a sound of
                // its own.
                if (voice && figure) voice->clip = splat ? figure->splatSound : figure->deathSound;
                killCharacter(false);
                if (playerAttacker && isNuke && m) m->increaseNukeMultiplier();
            }
            if (playSound) playVoice(voice);
            break;
        }
        case CharacterTypes::TURRET: {
            if (!lethal) {
                playVoice(voiceOf(*this));
                if (Turret* t = turret.get()) t->updateDamageStatus();
                PlayerCharacter* player = m ? m->playerCharacterClass.get() : nullptr;
                Weapon* w = weapon.get();
                // A rocket turret hit from beyond its vision range fires back at once.
                // followDelayed turns such a distance away, so the ordinary chase would give no
                // answer.
                if (player && w && w->weaponType == HumanWeapons::RPG &&
                    glm::length(physicsPosition(*player) - physicsPosition(*this)) > w->weaponVisionRange)
                    attack(true, nullptr, true, false);
            } else {
                playVoice(voiceOf(*this));
                if (Turret* t = turret.get()) t->explode();
                if (m) m->showEffectLight(ExplosionLight::LightTypes::LARGE, physicsPosition(*this), true);
                killCharacter(false);
            }
            break;
        }
        case CharacterTypes::VEHICLE: {
            Vehicle* v = vehicle.get();
            if (!lethal) {
                if (!isPlayer && !isFollowingPlayer) followPlayer(true, false, true);
                playVoice(voiceOf(*this));
            } else if (after.overkill || !isPlayer || arcadeRules) {
                // Reached by a lethal hit on an enemy, by one under arcade rules, or by one that
                // goes past 0 on the player's vehicle.
                if (m) m->showEffectLight(ExplosionLight::LightTypes::LARGE, physicsPosition(*this), true);
                if (v)
                    v->explode(playerAttacker);
                else
                    killCharacter(playerAttacker);
            } else {
                // The player's campaign vehicle at exactly 0 is wrecked, not
                // killed: he may still get out before it blows up.
                if (hud && data && !data->TutorialsData.vehicleExitTutorialCompleted) hud->startVehicleExitTutorial();
                if (v) v->disableTank();
                if (hud) hud->cancelNotifyVehicle(true);
                stopMovement(false, false);
                playVoice(voiceOf(*this));
            }
            if (v) v->updateDamageStatus();
            break;
        }
        case CharacterTypes::AIR:
        case CharacterTypes::ALL: break;
    }

    // A maximum of 0 would divide by zero, so the bar is then left as it was.
    if (HealthBar* bar = healthBar.get(); bar && hitpointsMax > 0.0f) bar->setProgress(hitpoints / hitpointsMax);
    updateHitpoints();
}

// Only one delayed hit can wait at a time, and this merely stores it. The damage itself is done
// when the timer reaches the target.
void PlayerCharacter::damagePlayerDelayed(float time) {
    // A second blast before the first is due applies the first at once, so
    // no hit is lost.
    if (damagePending) damagePlayer(2.0f, false, true, true, -1.0f, false, false, nullptr);
    // The timer starts again for the newer blast. If one is pending and a second comes with 0.3,
    // the first lands now and the second 0.3 later.
    damageDelayTimer = 0.0f;
    damageDelayTarget = time;
    damagePending = true;
}

void PlayerCharacter::killCharacter(bool /*playerAttacker*/) {
    if (hasDied) return;
    // Set before anything else, so a call that leads back here during the cleanup returns at once.
    // isAlive falls only near the end.
    hasDied = true;
    LevelManager* m = manager.get();
    ::UI_game* hud = m ? m->UI_game.get() : nullptr;
    // Saved before the body is disposed of, since the coins and the dropped item need the place of
    // death.
    const vk::Vec3 pos = physicsPosition(*this);

    hide(tutorialObject);
    // An enemy shot on its way to the alarm button frees it for the others.
    if (FollowTargetObject* target = currentTargetObject.get()) target->isTargeted = false;
    for (const vk::Ref<vk::GameObject>& light : lightSources) hide(light);
    if (HealthBar* bar = healthBar.get()) bar->gameObject().setActive(false);

    Vehicle* v = vehicle.get();
    const bool emptyVehicle = characterType == CharacterTypes::VEHICLE && v && !v->hasDriver;
    // An empty vehicle gives no kill, score or coins, but goes through the rest of the cleanup.
    if (m && !isPlayer && !emptyVehicle) {
        // The run report counts every enemy's death, whatever the rules
        // credit it with below.
        ++LevelManager::enemiesKilledInRun;
        if (!m->isArcadeRules()) {
            m->incrementEnemyKills();
        } else if (!m->isTutorial) {
            m->increaseScore(*this, bulletLifeTime, sniperCombo);
            const int32_t n = arcadeVariables ? arcadeVariables->coinReward : 0;
            // One coin lands exactly on the spot. With a reward of 3, three coins go in random
            // directions at distances from coinDistance, and only the first passes true. A reward
            // of 0 spawns none.
            if (n == 1) {
                m->spawnCoin(pos, true);
            } else {
                for (int32_t b = 1; b <= n; ++b)
                    m->spawnCoin(pos + vk::Random::onUnitSphere() * damage_rules::coinDistance(b), b == 1);
            }
            if (GameManager::arcadeMode == GameManager::ArcadeModes::WAVES) m->incrementWaveKills();
        } else if (GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::TANK && hud &&
                   hud->tutorialStep == 1) {
            m->increaseMainObjective();
        }
    }

    if (CharacterPowerEffects* effects = powerEffects.get()) effects->resetEffects();
    if (TargetCircle* circle = targetCircle.get()) circle->gameObject().setActive(false);
    hide(customCrosshair);
    if (isBoss && m) m->increaseMainObjective();
    hide(shield);

    GravityObject* body = gravityObject.get();
    if (characterType == CharacterTypes::TURRET || characterType == CharacterTypes::VEHICLE) {
        if (body) body->dispose(true);
    } else if (characterType == CharacterTypes::HUMAN) {
        // The death animation is started before the body is disposed of.
        if (HumanAnimator* a = humanAnimator.get()) a->playDeath(!isPlayer);
        if (body) body->dispose(false);
    }
    // The object lives on for five seconds after an enemy's death, which leaves time for the death
    // to be seen.
    if (!isPlayer && destroyOnKill) vk::destroy(gameObject(), kDestroyBodySeconds);
    // Needed because the object stays in the scene for a while: with the collider off, sweeps and
    // bullets no longer meet the dead body.
    if (vk::Collider* c = characterHitbox.get()) c->setEnabled(false);
    muteEngine();
    stopPowers();
    isAlive = false;

    // Done last, when the character is fully marked as dead, so that the end of the game or the
    // drop starts from a settled state.
    if (m) {
        if (isPlayer) {
            m->gameOver(false, false);
        } else if (ItemSpawner* drop = itemSpawner.get()) {
            m->spawnItem(drop->itemType, drop->itemWeaponType, drop->powerType, pos, false);
        }
        if (characterType == CharacterTypes::TURRET)
            if (AstarSystem* grid = m->aiSystem.get()) grid->refreshNodes(0.1f);
    }
}

// Calling it again while frozen starts the time over. Without a level the earlier duration stays
// in force.
void PlayerCharacter::freeze() {
    if (!isAlive) return;
    // Forced, so an enemy that is already paused still loses any speed it has left.
    stopMovement(false, true);
    isFrozen = true;
    freezeTimer = 0.0f;
    LevelManager* m = manager.get();
    if (m) freezeTimerTarget = GAMERULES::getAbility2Duration(m->getCharacterUpgrades().ability2Effect);
    if (TargetCircle* circle = targetCircle.get()) circle->setupColor(TargetCircle::CircleColors::FROZEN);
}

void PlayerCharacter::unFreeze() {
    isFrozen = false;
    freezeTimer = 0.0f;
    // The frozen state is cleared for the dead too, but only the living get their movement back.
    // The circle turns red, whatever colour it had before.
    if (!isAlive) return;
    movementPaused = false;
    isIdle = false;
    if (GravityObject* body = gravityObject.get()) body->ignoreVelocity = false;
    if (TargetCircle* circle = targetCircle.get()) circle->setupColor(TargetCircle::CircleColors::RED);
}

// Resets the counters and fixes the damage for this dodge from the ability upgrade, or 1 without a
// level. The damage is dealt later through doDamageOverTime.
void PlayerCharacter::beginDodgeDOT() {
    dodgeDamageActive = true;
    LevelManager* m = manager.get();
    DOTdamage = m ? GAMERULES::getUpgradeEffect(m->getCharacterUpgrades().abilityEffect) : 1.0f;
    DOTtimer = 0.0f;
    DOTtotal = 0.0f;
}

void PlayerCharacter::doDamageOverTime(float damage) {
    // Adds up what is sent, not what is lost: a hit that armour or invincibility stops in
    // damagePlayer still counts here.
    DOTtotal += damage;
    vk::log::info("DOT DAMAGE:{}", DOTtotal);
    damagePlayer(damage, false, false, false, -1.0f, false, false, nullptr);
    DOTtimer = 0.0f;
}

// damagePlayer reads this flag before it looks at the kind of hit, so while it is set even a nuke
// or an instant kill has no effect.
void PlayerCharacter::setInvincible(bool value, bool /*animate*/) { POWER_invincible = value; }

void PlayerCharacter::stopPowers() {
    // Ending a power takes it off the list, so walk a copy.
    std::vector<vk::Ref<CharacterPower>> running = activePowers;
    for (const vk::Ref<CharacterPower>& ref : running)
        if (CharacterPower* power = ref.get()) endArcadePower(*power, true);
}
