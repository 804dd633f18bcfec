// The character's abilities: the secondary one (grenade, dodge, the sniper's
// vision, the rifle arcade's nuke), the extra one (frost nova), and the ends
// of their cool-downs with the HUD buttons.
#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "audio/CharacterAudioSources.h"
#include "characters/CharacterPowerEffects.h"
#include "characters/Movement.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerCharacterAim.h"
#include "combat/Bullet.h"
#include "combat/CharacterHitbox.h"
#include "combat/Grenade.h"
#include "combat/HumanAnimator.h"
#include "combat/HumanWeaponHolder.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "ui/PowerButton.h"
#include "ui/UI_game.h"
#include "visuals/Effect.h"

namespace {

using SecondaryAttacks = PlayerCharacter::SecondaryAttacks;
using ArcadeTypes = LevelManager::ArcadeTypes;
using character_aim::aimForward;
using character_aim::aimUp;
using character_aim::physicsPosition;

// Cuts a dodge to 17.5 percent of its nominal duration: 2.0 with a multiplier of 1 gives a target
// of 0.35.
constexpr float kDodgeShare = 0.175f;
// Used for enemies only; the player's grenade leaves within the same call.
constexpr float kGrenadeWindUp = 0.5f;
constexpr float kDodgeWindUp = 0.66f;
// The drag restored after a boost, which runs without any. It is a fixed value, not the one the
// body had before the dodge, so a body tuned to another drag comes out with this one.
constexpr float kDodgeDrag = 6.0f;

// This and stop accept an empty reference, so callers need not check which effects a template
// carries.
void play(const vk::Ref<Effect>& e) {
    if (Effect* fx = e.get()) fx->PlayEffects();
}
void stop(const vk::Ref<Effect>& e) {
    if (Effect* fx = e.get()) fx->StopEffects();
}

::UI_game* hudOf(LevelManager& m) { return m.UI_game.get(); }

// Missing player data counts as vibration switched off.
bool vibrationOff() {
    const PlayerData* data = GameManager::playerData.get();
    return !data || !data->settingsData.vibrate;
}

void playSound(AudioManager::SoundFiles s) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(s, 1.0f, -1);
}

// The player's side of an ability coming ready: false while a tutorial level
// holds it; otherwise the buzz, the button's notice and the button itself.
template <class Notify>
bool readyAbility(LevelManager& m, PowerButton* button, bool isPowerReset, int vibrateMs, bool* isNotifying,
                  Notify notify) {
    // On false the callers return before clearing their cool-down flag, which is what keeps the
    // ability locked even though its timer was already zeroed.
    if (m.isArcadeRules() && m.isTutorial) return false;
    // Before the game starts the button is still enabled below, but without buzz or notice, so
    // resets made during set-up stay quiet.
    if (m.gameStarted) {
        if (!isPowerReset && !vibrationOff()) m.vibrate(vibrateMs, 0);
        // The pointer is null when there is no HUD. The callback uses the HUD unchecked, so this
        // test protects that call as well.
        if (isNotifying) {
            // Works as a toggle: with the flag down the notice is requested, with it up the flag
            // is only lowered and no second notice follows.
            if (!*isNotifying)
                notify();
            else
                *isNotifying = false;
        }
    }
    if (button) {
        button->gameObject().setActive(true);
        button->enable();
        if (vk::ui::Text* t = button->extraText.get()) t->text.clear();
        if (vk::ui::Text* t = button->extraTextShadow.get()) t->text.clear();
    }
    return true;
}

}  // namespace

// Chooses the secondary ability and starts it. For the player the arcade type is asked first and
// secondaryAttackType only afterwards, so a sniper level gives the vision even to a character set
// to DODGE. This method only tests secondaryCD; the ability it starts raises the flag. Raising it
// here beforehand would make that ability refuse to run, since each one tests it again.
void PlayerCharacter::secondaryAttack() {
    LevelManager* m = manager.get();
    if (!m || !m->gameStarted || boostTutorialPending || secondaryCD) return;
    if (characterType == CharacterTypes::VEHICLE && !isAlive) return;
    const bool arcade = m->isArcadeRules();
    if (isPlayer) {
        if (arcade && m->arcadeType == ArcadeTypes::SNIPER) {
            abilityDurationTarget = visionDuration * abilityDurationMultiplier;
            activateVision();
        } else if (arcade && m->arcadeType == ArcadeTypes::RIFLE) {
            fireNuke();
        } else if (secondaryAttackType == SecondaryAttacks::DODGE) {
            abilityDurationTarget = dodgeDuration * abilityDurationMultiplier * kDodgeShare;
            dodge();
        } else {
            throwGrenade();
        }
    } else if (secondaryAttackType == SecondaryAttacks::DODGE) {
        // An enemy's length comes from the game rules and its own effect factor, not from
        // dodgeDuration. A rule value of 2 with a factor of 1.5 gives 2 * 1.5 * 0.175 = 0.525.
        abilityDurationTarget = GAMERULES::dodgeDurationArcadeEnemy * secondaryAttackEnemyEffect * kDodgeShare;
        dodge();
    } else {
        throwGrenade();
    }

    ::UI_game* hud = hudOf(*m);
    if (arcade && m->isTutorialAnimating && hud) {
        if (vk::GameObject* marker = tutorialObject.get()) marker->setActive(false);
        if (PowerButton* b = hud->powerButton2.get()) b->disable();
        if (Movement* mv = movement.get()) mv->isSetup = false;
    }
    if (isPlayer && hud)
        if (PowerButton* b = hud->powerButton2.get()) b->disable();
    abilityCharactersHit.clear();
}

// Unlike the secondary slot, the cool-down is started here and not inside the ability, so calling
// useFrostNova directly neither checks nor starts one.
void PlayerCharacter::extraAttack() {
    LevelManager* m = manager.get();
    if (!m || !m->gameStarted || extraCD || extraAttackType == SecondaryAttacks::UNSET) return;
    if (extraAttackType == SecondaryAttacks::FROST) useFrostNova();
    extraCDTimer = 0.0f;
    extraCD = true;
    ::UI_game* hud = hudOf(*m);
    // With auto-aim on, the extra ability sits on powerButton1. resetExtraCD has to choose by the
    // same rule, or it would enable a different button from the one disabled here.
    if (isPlayer && hud)
        if (PowerButton* b = (GameManager::isAutoAim ? hud->powerButton1 : hud->powerButton3).get()) b->disable();
}

void PlayerCharacter::throwGrenade() {
    LevelManager* m = manager.get();
    if (!m || secondaryCD || !m->gameStarted) return;
    // Against a wall there is no room to throw.
    if (obstacleInFront(aimForward(*this), 0.1f, 0.1f, false)) return;
    // Raised only after the obstacle test, so a throw refused at a wall costs no cool-down.
    secondaryCD = true;
    secondaryCDTimer = 0.0f;
    // An attack still waiting is dropped, so that it does not go off during the throw.
    attackPending = false;
    if (isPlayer) {
        if (m->isTutorialAnimating)
            if (::UI_game* hud = hudOf(*m)) hud->isAnimatingGameObject = false;
        throwGrenadeDelayed();
    } else {
        if (HumanAnimator* a = humanAnimator.get()) a->playGrenadeAnimation();
        // Nothing is created yet for an enemy. These three fields describe the wind-up, and
        // throwGrenadeDelayed finishes the throw.
        abilityDelayPending = true;
        abilityDelayTimer = 0.0f;
        abilityDelayTimerTarget = kGrenadeWindUp;
    }
}

// Creates, places and launches the grenade. If the template cannot be loaded it logs and returns
// with secondaryCD still raised by throwGrenade, so a missing template is not tried again at once.
void PlayerCharacter::throwGrenadeDelayed() {
    LevelManager* m = manager.get();
    if (!m) return;
    if (!weapon)
        if (HumanWeaponHolder* holder = humanWeapons.get()) holder->hideGrenade(secondaryTimerTarget / 2.0f);
    const std::string path = std::string("prefabs/grenades/") +
                             (grenadeType == GrenadeTypes::GRENADE_2 ? "GRENADE_2" : "GRENADE_1");
    vk::GameObject* obj = vk::Resources::instantiate(path).get();
    Grenade* grenade = obj ? obj->getComponent<Grenade>() : nullptr;
    if (!grenade) {
        vk::log::error("character: no grenade template {}", path);
        return;
    }
    // Done before the grenade is placed and launched: it appears only 0.3 in front of the thrower
    // and could otherwise bounce off his own colliders.
    if (vk::Collider* c = grenade->grenadeCollider.get()) {
        if (GravityObject* body = gravityObject.get())
            for (const auto& extra : body->extraColliders)
                if (vk::Collider* e = extra.get()) vk::Physics::ignoreCollision(*c, *e);
        m->ignoreCollider(*c);
    }
    const vk::Vec3 forward = aimForward(*this);
    const vk::Vec3 up = aimUp(*this);
    // The offsets follow the character's own forward and up directions and not the world axes, so
    // the grenade starts ahead of and above him whichever way he stands on a planet.
    obj->transform().setPosition(physicsPosition(*this) + forward * 0.3f + up * 0.525f);
    grenade->thrownByPlayer = isPlayer;
    if (vk::Rigidbody* rb = grenade->rb.get()) {
        // The upward part is the same in both modes, so the arcade throw is faster and flatter.
        // With perpendicular unit directions the speed is about 6.82 at 8 degrees, against about
        // 4.85 at 12 degrees elsewhere.
        rb->setVelocity(forward * (m->isArcadeRules() ? 6.75f : 4.75f) + up * 1.0f);
        rb->addTorque(forward * 1.0f);
    }
    // Comes last, so that the grenade goes live with its owner, position and velocity already set.
    grenade->activate();
    // For an enemy the timer was first zeroed when the wind-up began. Starting it again here makes
    // the full cool-down follow the throw.
    secondaryCDTimer = 0.0f;
}

// The player boosts within this call, while an enemy only stops and begins a wind-up that
// dodgeDelayed completes. The cool-down is raised for both before anything else, so a second call
// during the wind-up is refused.
void PlayerCharacter::dodge() {
    LevelManager* m = manager.get();
    if (!m || secondaryCD) return;
    secondaryCD = true;
    secondaryCDTimer = 0.0f;
    GravityObject* body = gravityObject.get();
    CharacterPowerEffects* fx = powerEffects.get();
    ::UI_game* hud = hudOf(*m);
    if (isPlayer) {
        isDodging = true;
        if (m->isArcadeRules()) {
            if (m->arcadeType == ArcadeTypes::TANK) {
                // Zeroed here and again in resetDodge, so that a combo counted in one dodge does
                // not run on into the next.
                m->dodgeCombo = 0;
                // Paired with the false call at the end of resetDodge; without that one the tank
                // would go on ignoring other characters after the boost.
                if (body) m->ignorePlayers(true, *body);
                if (hud) hud->endVehicleBoost2Tutorial(true);
                accelerateBoost(GAMERULES::dodgeSpeedArcade, true);
            }
            if (fx) play(fx->fireDodgeEffect);
            // The arcade dodge hides the model and shows the fire effect in its place. resetDodge
            // makes it visible again, and only under arcade rules, because the campaign branch
            // below does not hide it.
            setRendererState(false);
        } else {
            accelerateBoost(GAMERULES::dodgeSpeedCampaign, true);
            if (fx) {
                play(fx->dodgeParticles1);
                play(fx->dodgeParticles2);
            }
            if (hud) hud->endVehicleBoostTutorial(true);
        }
    } else if (!abilityDelayPending) {
        stopMovement(false, false);
        if (fx) play(fx->enemyAbilityEffect);
        abilityDelayPending = true;
        abilityDelayTimer = 0.0f;
        abilityDelayTimerTarget = kDodgeWindUp;
    }
}

// The second half of an enemy's dodge. A unit killed during the wind-up stops at the isAlive test,
// before any collision or renderer state has been changed.
void PlayerCharacter::dodgeDelayed() {
    LevelManager* m = manager.get();
    GravityObject* body = gravityObject.get();
    if (!m || !body || !isAlive) return;
    isDodging = true;
    if (PlayerCharacter* player = m->playerCharacterClass.get()) {
        const std::vector<vk::Ref<vk::Collider>> between =
            m->getObstaclesBetweenPoints(physicsPosition(*this), physicsPosition(*player), 1.0f);
        // Given a list, ignoreObstacles only switches off collisions between this body and the
        // obstacles on the way to the player. The 1.0 passed as its timer has no effect.
        ignoreObstacles(1.0f, &between);
    }
    m->ignoreObstacles(true, *body);
    m->ignorePlayers(true, *body);
    // Set by hand because the list form of ignoreObstacles returns before it touches the flag and
    // the timer.
    ignoreObstaclesTimer = 0.0f;
    isIgnoringObstacles = true;
    accelerateBoost(GAMERULES::dodgeSpeedArcadeEnemy, true);
    if (CharacterPowerEffects* fx = powerEffects.get()) play(fx->fireDodgeEffect);
    setRendererState(false);
}

// Ends a boost by undoing what dodge, dodgeDelayed and accelerateBoost changed. The character's
// own flag and timer are cleared in any case, but effects, physics and level exemptions are
// restored only while a game is running.
void PlayerCharacter::resetDodge() {
    LevelManager* m = manager.get();
    if (isPlayer && m) m->dodgeCombo = 0;
    isDodging = false;
    dodgeTimer = 0.0f;
    if (!m || !m->gameStarted) return;
    GravityObject* body = gravityObject.get();
    CharacterPowerEffects* fx = powerEffects.get();
    const bool arcade = m->isArcadeRules();
    if (arcade) setRendererState(true);
    if (fx) {
        stop(fx->fireDodgeEffect);
        // A vehicle under a speed power keeps its trail of dodge particles.
        if (!(arcade && characterType == CharacterTypes::VEHICLE && speedMultiplier > 1.0f)) {
            // An arcade vehicle with a speedMultiplier of 1.5 does not get here, while one at
            // exactly 1.0 does and loses its particles.
            stop(fx->dodgeParticles1);
            stop(fx->dodgeParticles2);
        }
    }
    if (body) {
        if (vk::Rigidbody* rb = body->rb.get()) rb->drag = kDodgeDrag;
        // The body's ignoreVelocity stays on past the boost. From here it runs under
        // isIgnoringVelocity, whose timer starts at zero.
        isIgnoringVelocity = true;
        ignoreVelocityTimer = 0.0f;
        body->ignoreVelocity = true;
        body->infiniteGravity = false;
    }
    if (m->isTutorialAnimating)
        if (::UI_game* hud = hudOf(*m)) hud->endArcadeTutorial();
    if (!isPlayer && body) {
        // Only an enemy's dodge asks the level to ignore obstacles, so only an enemy takes it
        // back.
        m->ignoreObstacles(false, *body);
        movementPaused = false;
        isIdle = false;
    }
    // Outside the enemy branch because the player's tank dodge asks for this exemption too.
    if (body) m->ignorePlayers(false, *body);
}

// Wipes the body's motion, gives it one velocity and leaves it without drag, so that the speed
// holds for the whole boost. It sets no end of its own: drag and gravity stay changed until
// resetDodge.
void PlayerCharacter::accelerateBoost(float speedVal, bool playSoundNow) {
    GravityObject* body = gravityObject.get();
    if (!body) return;
    body->resetRigidbody();
    body->infiniteGravity = true;
    CharacterAudioSources* audio = audioSources.get();
    if (playSoundNow && !GameManager::soundMuted() && audio)
        if (vk::AudioSource* s = audio->dodgeSound.get()) {
            if (audio->dodgeClip) s->clip = audio->dodgeClip;
            s->play();
        }
    // The colour follows the argument and not the sound setting, so a muted game still shows
    // yellow for a boost asked to play its sound.
    if (CharacterPowerEffects* fx = powerEffects.get())
        if (vk::ParticleSystem* ps = fx->dodgeFireColorEffect.get())
            ps->startColor = playSoundNow ? vk::Color{1.0f, 0.92f, 0.016f, 1.0f} : vk::Color{0.0f, 0.0f, 1.0f, 1.0f};
    if (vk::Rigidbody* rb = body->rb.get()) {
        rb->drag = 0.0f;
        rb->angularDrag = 0.0f;
        // Clearing the old motion makes the boost equally fast from a standstill and from a run.
        rb->setVelocity({0.0f, 0.0f, 0.0f});
        rb->setAngularVelocity({0.0f, 0.0f, 0.0f});
    }
    // Lowered for this single call and raised right after it, so the boost is the last velocity
    // set before the body starts ignoring them.
    body->ignoreVelocity = false;
    body->setVelocity(speedVal, speedVal, false, false, true, false);
    body->ignoreVelocity = true;
}

void PlayerCharacter::ignoreObstacles(float timer, const std::vector<vk::Ref<vk::Collider>>* colliders) {
    GravityObject* body = gravityObject.get();
    if (!body) return;
    if (colliders) {
        vk::Collider* ball = body->gravityCollider.get();
        if (!ball) return;
        for (const auto& c : *colliders)
            if (vk::Collider* other = c.get()) vk::Physics::ignoreCollision(*ball, *other);
        // The list form ends here and leaves isIgnoringObstacles and its timer as they were; a
        // caller that needs them sets them itself, as dodgeDelayed does.
        return;
    }
    LevelManager* m = manager.get();
    ignoreObstaclesTimerTarget = timer;
    if (m) m->ignoreObstacles(true, *body);
    ignoreObstaclesTimer = 0.0f;
    isIgnoringObstacles = true;
}

// The flag and timer are cleared even when the level or the body is gone, so the character does
// not stay marked as ignoring obstacles.
void PlayerCharacter::resetIgnoreObstacles() {
    isIgnoringObstacles = false;
    ignoreObstaclesTimer = 0.0f;
    LevelManager* m = manager.get();
    if (GravityObject* body = gravityObject.get(); m && body) m->ignoreObstacles(false, *body);
}

// The cool-down starts together with the vision and not at its end, so the two run side by side. A
// cool-down of 10 with a vision of 4 leaves 6 to wait afterwards.
void PlayerCharacter::activateVision() {
    LevelManager* m = manager.get();
    if (!m || secondaryCD) return;
    visionActive = true;
    secondaryCD = true;
    secondaryCDTimer = 0.0f;
    playSound(AudioManager::SoundFiles::VISION_START);
    m->activateVision();
    if (::UI_game* hud = hudOf(*m)) hud->endSniperTutorial(true);
}

// May be called with no vision running: the level's flag decides whether anything is switched off
// and heard, while the character's own flag and timer are cleared either way.
void PlayerCharacter::resetVision() {
    LevelManager* m = manager.get();
    if (m && m->gameStarted && m->visionActive) {
        m->deactivateVision();
        // When the game is over the vision ends without its sound.
        if (!m->isGameOver) playSound(AudioManager::SoundFiles::VISION_END);
    }
    if (m && m->isTutorialAnimating && m->isArcade && m->arcadeType == ArcadeTypes::SNIPER)
        if (::UI_game* hud = hudOf(*m)) hud->endSniperTutorial(true);
    visionActive = false;
    visionTimer = 0.0f;
}

// Makes the nuke itself and hands it to attack as a custom bullet, so it is fired by the same code
// as other shots. The cool-down is raised before the template is loaded and stays up if loading
// fails.
void PlayerCharacter::fireNuke() {
    LevelManager* m = manager.get();
    if (!m || secondaryCD) return;
    secondaryCD = true;
    secondaryCDTimer = 0.0f;
    vk::GameObject* obj = vk::Resources::instantiate("prefabs/BULLETS/BULLET_NUKE").get();
    Bullet* nuke = obj ? obj->getComponent<Bullet>() : nullptr;
    if (!nuke) {
        vk::log::error("character: no nuke template");
        return;
    }
    GravityObject* body = gravityObject.get();
    GravityObject* nukeBody = nuke->gravityObject.get();
    if (body && nukeBody && body->gravityCollider && nukeBody->gravityCollider)
        vk::Physics::ignoreCollision(*nukeBody->gravityCollider.get(), *body->gravityCollider.get());
    // The upgrade scales a base of 10, so an upgrade effect of 1.5 gives a damage of 15.
    nuke->damage = 10.0f * GAMERULES::getUpgradeEffect(m->getCharacterUpgrades().abilityEffect);
    playSound(AudioManager::SoundFiles::FIRE_NUKE);
    if (PlayerData* data = GameManager::playerData.get()) data->TutorialsData.nukeTutorialCompleted = true;
    if (::UI_game* hud = hudOf(*m)) hud->endNukeTutorial(true);
    // Forced, so that the nuke does not depend on the ordinary attack being ready, and silent
    // because its own sound has just been played.
    attack(false, obj, false, true);
}

void PlayerCharacter::useFrostNova() {
    LevelManager* m = manager.get();
    PlayerData* data = GameManager::playerData.get();
    // Testing the flag first means that the game is saved on the first use only, not on each nova.
    if (data && !data->TutorialsData.freezeTutorialCompleted) {
        data->TutorialsData.freezeTutorialCompleted = true;
        if (m)
            if (::UI_game* hud = hudOf(*m)) hud->endFreezeTutorial(true);
        GameManager::Save();
    }
    if (CharacterPowerEffects* fx = powerEffects.get()) play(fx->frostNova);

    const vk::Vec3 centre = physicsPosition(*this);
    std::vector<PlayerCharacter*> frozen;
    for (vk::Collider* c : vk::Physics::overlapSphere(centre, GAMERULES::freezeRange)) {
        CharacterHitbox* h = c->gameObject().getComponent<CharacterHitbox>();
        PlayerCharacter* other = h ? h->playerCharacter.get() : nullptr;
        // Sides are not compared: every living character in range other than the caller can be
        // frozen, whether he fights for the player or against him.
        if (!other || other == this || !other->isAlive) continue;
        // A character with several colliders is frozen once.
        if (std::find(frozen.begin(), frozen.end(), other) != frozen.end()) continue;
        // An obstacle between the centre and a character shields him. Without a level this test is
        // skipped and distance alone decides.
        if (m && m->obstacleBetweenPoints(centre, physicsPosition(*other), 0.01f, false, false, false, nullptr, false))
            continue;
        frozen.push_back(other);
        other->freeze();
    }
    CharacterAudioSources* audio = audioSources.get();
    if (audio && !GameManager::soundMuted())
        if (vk::AudioSource* s = audio->voice2Sound.get()) {
            s->clip = audio->frostNovaClip;
            s->play();
        }
}

// Makes the secondary ability ready. For the player readyAbility has the last word: if it returns
// false, the timer has started over but secondaryCD stays up. Once the wave level has ended
// nothing is changed at all.
void PlayerCharacter::resetSecondaryCD(bool isPowerReset) {
    LevelManager* m = manager.get();
    if (m && m->waveLevelEnded) return;
    secondaryCDTimer = 0.0f;
    if (isPlayer && m) {
        ::UI_game* hud = hudOf(*m);
        if (!readyAbility(*m, hud ? hud->powerButton2.get() : nullptr, isPowerReset, 75,
                          hud ? &hud->isNotifyingSecondary : nullptr, [hud] { hud->notifySecondaryButton(); }))
            return;
    }
    secondaryCD = false;
}

void PlayerCharacter::resetExtraCD(bool powerReset) {
    LevelManager* m = manager.get();
    if (m && m->waveLevelEnded) return;
    extraCDTimer = 0.0f;
    if (isPlayer && m) {
        ::UI_game* hud = hudOf(*m);
        PowerButton* button = hud ? (GameManager::isAutoAim ? hud->powerButton1 : hud->powerButton3).get() : nullptr;
        // Buzzes for 100 where the secondary ability uses 75, so the two can be told apart by
        // feel.
        if (!readyAbility(*m, button, powerReset, 100, hud ? &hud->isNotifyingExtra : nullptr,
                          [hud] { hud->notifyExtraButton(); }))
            return;
    }
    extraCD = false;
}

void PlayerCharacter::resetAbilitesCD() {
    // True is passed to both so that a reset of the two together does not vibrate.
    resetSecondaryCD(true);
    resetExtraCD(true);
}

void PlayerCharacter::resetAllCD(bool firstSetup) {
    if (firstSetup) {
        resetAttackCD();
        resetAbilitesCD();
        return;
    }
    // A ranged weapon keeps what is left of its wait; only a melee weapon can strike again at
    // once.
    if (Weapon* w = weapon.get(); w && w->weaponBulletType == Weapon::WeaponType::MELEE) resetAttackCD();
}

void PlayerCharacter::resetAttackCD() {
    attackCD = false;
    attackTimer = 0.0f;
}
