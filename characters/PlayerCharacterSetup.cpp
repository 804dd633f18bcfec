/*
 * Brings a character into a playable state and keeps weapon, ammunition, armour, health and speed
 * in step with the HUD. init() resets the run-time state, branches by character type and by arcade
 * or campaign rules, and calls setupCharacterAvatar() to load a figure or tie in a vehicle or
 * turret. Later weapon changes of a human go through setupHumanWeapon(), which also updates sound,
 * animation and crosshair. For the player, ammunition, armour and hitpoints are exchanged with the
 * level's playerStats, so the order of reading and writing them matters. init() needs a level
 * manager and a gravity body; lacking either, it logs an error and returns.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/CharacterAudioSources.h"
#include "characters/CharacterBody.h"
#include "characters/CharacterPowerEffects.h"
#include "characters/CharacterRules.h"
#include "characters/Movement.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/GunPart.h"
#include "combat/Helicopter.h"
#include "combat/HumanAnimator.h"
#include "combat/HumanProperties.h"
#include "combat/HumanWeaponHolder.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Turret.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/AlarmTrigger.h"
#include "level/ItemSpawner.h"
#include "level/LevelManager.h"
#include "planets/AstarAI.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "planets/Waypoint.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "ui/AmmoPanel.h"
#include "ui/HealthBar.h"
#include "ui/HpPanel.h"
#include "ui/TargetCircle.h"
#include "ui/UI_game.h"
#include "visuals/Effect.h"
#include "visuals/MaterialSettings.h"

namespace {

using character_body::physicsPosition;

using HumanWeapons = PlayerCharacter::HumanWeapons;
using CharacterTypes = PlayerCharacter::CharacterTypes;

// The figure is modelled 1.8 tall; at this scale a soldier stands about 0.8
// on his 0.25 ball, big enough to read from the level camera high above.
constexpr float kFigureScale = 0.45f;
// Human voices and the damage sounds of vehicles and turrets share the voiceSound source, so each
// setup writes its own volume again.
constexpr float kVoiceVolumeHuman = 0.3f;
constexpr float kDamageVoiceVolume = 0.85f;

void setActive(const vk::Ref<vk::GameObject>& obj, bool active) {
    if (vk::GameObject* g = obj.get()) g->setActive(active);
}

// The source is named by a pointer to member, so one helper serves the whole set. The result is
// null when the character has no sources or that slot is empty.
vk::AudioSource* source(const vk::Ref<CharacterAudioSources>& sources, vk::Ref<vk::AudioSource> CharacterAudioSources::*which) {
    CharacterAudioSources* s = sources.get();
    return s ? (s->*which).get() : nullptr;
}

}  // namespace

void PlayerCharacter::awake() {
    // Drawn once per character; it lowers the idle pitch and low rev of a vehicle's engine a
    // little, so that several vehicles do not sound in unison.
    randomPitch = vk::Random::range(0.0f, 0.1f);
    if (vk::Camera* cam = tempCamera.get()) cam->setEnabled(false);
    originalParent = transform().parent();
}

// Can run again on the same character. hitpointsSet and isSetup carry over from the earlier run
// and guard the steps that must not be repeated, while flags, timers and the weapon list start
// afresh.
void PlayerCharacter::init() {
    manager = LevelManager::instance;
    LevelManager* m = manager.get();
    if (!m) {
        vk::log::error("character {} set up without a level controller", gameObject().name);
        return;
    }
    GravityObject* body = gravityObject.get();
    if (!body) {
        vk::log::error("character {} has no gravity body", gameObject().name);
        return;
    }

    m->setupAudioSources(gameObject());
    if (Player* p = m->playerClass.get()) movement = p->movement;
    startPosition = transform().position();
    hasDied = false;
    isAlive = true;
    POWER_invincible = false;
    POWER_rapidGrenades = false;
    knockback = false;

    // The player's own bar is hidden, as his health is shown on the HUD panel; the bar is reset
    // either way.
    if (HealthBar* bar = healthBar.get()) {
        if (isPlayer) bar->gameObject().setActive(false);
        bar->reset();
    }
    for (const vk::Ref<vk::GameObject>& light : lightSources) setActive(light, hasLight);
    isAvoidingObstacle = false;

    // A new list is made instead of clearing the old one, because setupHumanStats() may have
    // pointed weaponsCollected at the list in playerStats, and clearing that would lose the stored
    // weapons.
    weaponsCollected = std::make_shared<std::vector<HumanWeapons>>(
        std::vector<HumanWeapons>{HumanWeapons::MELEE_1, HumanWeapons::NO_WEAPON});
    // A weapon already in the list is not added twice, so MELEE_1 among the extra weapons changes
    // nothing.
    for (HumanWeapons w : extraWeapons)
        if (!character_rules::owns(*weaponsCollected, w)) weaponsCollected->push_back(w);

    itemSpawner = getComponent<ItemSpawner>();
    alarmTrigger = getComponent<AlarmTrigger>();
    gravityHitbox = getComponentInChildren<GravityHitbox>(true);
    if (vk::Rigidbody* rb = body->rb.get()) rb->setMass(1.0f);
    body->defaultMass = 1.0f;
    if (CharacterPowerEffects* fx = powerEffects.get())
        if (Effect* dodgeFx = fx->fireDodgeEffect.get()) dodgeFx->setup();
    activePowers.clear();

    if (isPlayer) {
        if (characterType == CharacterTypes::HUMAN) {
            // Only the field is set here; the weapon reaches the hand later, when initHuman()
            // passes it to setupHumanWeapon().
            humanWeapon = m->levelWeaponStart;
            // Has to come after the rapid grenades flag is cleared above, and before the armour
            // check and the campaign cool-down below, since both read what the item may have set.
            activateItem(m->levelItemStart, -1);
        }
        if (TargetCircle* circle = targetCircle.get()) circle->gameObject().setActive(false);
        hasReacted = true;
        // A body without a separate aiming part aims with the part that turns it.
        aimTransform = body->aimRotationTransform ? body->aimRotationTransform : body->rotationTransform;
    } else {
        aimTransform = body->rotationTransform;
        // An enemy vehicle turns its gun apart from its hull only if enemy turrets are not static;
        // otherwise it aims where the hull points.
        if (characterType == CharacterTypes::VEHICLE && !GAMERULES::staticEnemyTurrets) {
            rotateWeaponAim = true;
            if (body->aimRotationTransform) aimTransform = body->aimRotationTransform;
        }
        setActive(customCrosshair, false);
        if (m->isArcadeRules()) {
            // Arcade rules replace the range set on the enemy. The dodge range scales with the
            // enemy's effect: an effect of 1.2 gives 6.0.
            if (secondaryAttackType == SecondaryAttacks::GRENADE) secondaryAttackRange = 4.25f;
            if (secondaryAttackType == SecondaryAttacks::DODGE) secondaryAttackRange = 5.0f * secondaryAttackEnemyEffect;
        }
    }

    // Both calls also switch the armour object, so that what is seen matches the flag, whether it
    // was set beforehand or by the start item.
    if (hasArmor)
        activateArmor();
    else
        deactivateArmor();
    jumpCD = false;
    // A vehicle boarded in the middle of a cool-down keeps it running.
    if (!secondaryCD) {
        attackTimer = 0.0f;
        attackCD = false;
        resetSecondaryCD(false);
        resetExtraCD(false);
    }
    resetDodge();
    resetVision();

    characterGasValue = 0.0f;
    attackPending = false;
    attackSecondaryPending = false;
    isFollowingPath = false;
    waypointPending = false;
    pathPosition = physicsPosition(*this);

    if (isPlayer) {
        isIdle = true;
    } else {
        // A maximum set in advance wins: the enemy starts full and hitpointsSet stops the type
        // branch below from putting in the default. At zero, the default for the type is used.
        if (hitpointsMax > 0.0f) {
            hitpointsSet = true;
            hitpoints = hitpointsMax;
        }
        // A patrol needs at least two waypoints. The first is moved to where the character stands,
        // so the route begins at its own position; with fewer, the enemy stays idle.
        if (waypoints.size() > 1) {
            if (vk::Transform* first = waypoints[0] ? &waypoints[0]->transform() : nullptr)
                first->setPosition(physicsPosition(*this));
            reverseWaypoints = false;
            waypointIndex = 0;
            followNextWaypoint(true);
        } else {
            isIdle = true;
        }
    }

    hitbox = getComponentInChildren<CharacterHitbox>(true);
    if (CharacterHitbox* hb = hitbox.get()) {
        // The player's hitbox has a layer of its own, a turret counts as an obstacle, and the rest
        // stay on the default layer.
        int layer = isPlayer ? vk::layers::kPlayerHitbox
                             : (characterType == CharacterTypes::TURRET ? vk::layers::kObstacles : vk::layers::kDefault);
        hb->gameObject().setLayer(layer);
    }
    // Enemy soldiers are 2 percent slower: a speed of 1.0 becomes 0.98.
    if (!isPlayer && characterType == CharacterTypes::HUMAN) body->movementSpeed *= 0.98f;

    CharacterAudioSources* audio = audioSources.get();
    switch (characterType) {
        case CharacterTypes::HUMAN:
            if (!hitpointsSet) {
                if (isPlayer) {
                    hitpointsMax = m->playerStats.hitpointsMax;
                    hitpoints = m->playerStats.hitpoints;
                } else {
                    hitpointsMax = character_rules::defaultHitpointsMax(characterType, Vehicle::VehicleTypes::TANK);
                }
            }
            // Unless the spawner overrides it, the drop is a weapon of the kind held at this
            // point. With no weapon, itemWeaponType keeps its value.
            if (ItemSpawner* drop = itemSpawner.get(); drop && !drop->overridePlayerItem) {
                drop->itemType = ItemEnums::ItemType::WEAPON;
                if (Weapon* w = weapon.get()) drop->itemWeaponType = w->weaponType;
            }
            engineMuted = true;
            break;
        case CharacterTypes::VEHICLE: {
            engineMuted = false;
            vehicle = getComponentInChildren<Vehicle>(true);
            Vehicle* v = vehicle.get();
            if (v) {
                if (vk::AudioSource* voice = source(audioSources, &CharacterAudioSources::voiceSound)) {
                    voice->clip = v->damageSound;
                    voice->volume = kDamageVoiceVolume;
                }
                // The rotating part is hung from the character itself instead of its old parent.
                // The flag makes this happen once, even if init() runs again.
                if (isPlayer && !v->rotatingPartSet) {
                    if (vk::Transform* part = v->rotatingPart.get()) part->setParent(&transform());
                    v->rotatingPartSet = true;
                }
            }
            // Without a Vehicle component the default for a tank is used.
            if (!hitpointsSet)
                hitpointsMax = character_rules::defaultHitpointsMax(
                    characterType, v ? v->vehicleType : Vehicle::VehicleTypes::TANK);
            if (AstarAI* path = ai.get()) path->nextWaypointDistance = 3.0f;
            hasWeapon = static_cast<bool>(weapon);
            break;
        }
        case CharacterTypes::AIR:
            if (!hitpointsSet) hitpointsMax = character_rules::defaultHitpointsMax(characterType, {});
            engineMuted = true;
            if (CharacterHitbox* hb = hitbox.get())
                if (auto* c = hb->getComponent<vk::Collider>()) c->setEnabled(false);
            helicopter = getComponentInChildren<Helicopter>(true);
            if (Helicopter* h = helicopter.get()) h->fly();
            if (AstarAI* path = ai.get()) path->nextWaypointDistance = 1.0f;
            break;
        case CharacterTypes::TURRET:
            if (!hitpointsSet) hitpointsMax = character_rules::defaultHitpointsMax(characterType, {});
            body->movementSpeed = 0.0f;
            engineMuted = true;
            hasWeapon = static_cast<bool>(weapon);
            // setupCharacterAvatar() fills in a default secondary attack for humans and vehicles
            // only, so a turret stays without one.
            secondaryAttackType = SecondaryAttacks::UNSET;
            break;
        case CharacterTypes::ALL: break;
    }

    if (MaterialSettings* materials = m->materialSettings.get()) materials->initMaterials(*this);
    // Humans, aircraft and turrets have set engineMuted above, so neither engine source can be
    // heard for them.
    if (engineMuted && audio) {
        if (vk::AudioSource* s = audio->engineSound.get()) s->volume = 0.0f;
        if (vk::AudioSource* s = audio->engineIdleSound.get()) s->volume = 0.0f;
    }
    // On the first setup the character starts full. For a human player, setupHumanStats() then
    // reads the stored count back if the stats are set up.
    if (!hitpointsSet) hitpoints = hitpointsMax;
    // From here on, a further init() keeps the player's hitpoints, while an enemy with a maximum
    // above zero is filled up again.
    hitpointsSet = true;
    if (hasWeapon)
        if (Weapon* w = weapon.get())
            if (vk::AudioSource* s = source(audioSources, &CharacterAudioSources::weaponSound)) s->clip = w->weaponSound;
    // isSetup is still false on the first pass, since it is set at the very end, so the path
    // finder is set up once.
    if (!isSetup)
        if (AstarAI* path = ai.get()) path->Setup();

    if (isPlayer) {
        Vehicle* v = vehicle.get();
        // Without a vehicle the argument is false, so a player on foot clears what an earlier
        // vehicle had switched on.
        m->setObstacleTriggers(v && v->canRunOverHumans);
    }

    // Runs after the start weapon, weapon list and hitpoints are in place, because it builds the
    // figure from them and, for the player, may replace them with the values in playerStats.
    setupCharacterAvatar(true);
    if (CharacterHitbox* hb = hitbox.get()) characterHitbox = hb->getComponent<vk::Collider>();
    // Replaces the value taken from the transform at the top with the position the physics uses.
    startPosition = physicsPosition(*this);
    // Exactly -1 means that no heading was given; 0 is a real heading and is applied.
    if (startRotation != -1.0f) body->forceRotation(startRotation, false);

    if (m->isArcadeRules()) {
        if (audio) {
            if (vk::AudioSource* s = audio->dodgeSound.get()) s->clip = audio->dodgeFireClip;
            if (secondaryAttackType == SecondaryAttacks::DODGE)
                if (vk::AudioSource* s = audio->voice2Sound.get()) s->clip = audio->dodgeFireShortClip;
        }
        if (isPlayer) {
            secondaryTimerTarget = character_rules::arcadeSecondaryCooldown(m->arcadeType);
            checkArcadeTutorial();
        } else if (secondaryAttackType == SecondaryAttacks::GRENADE) {
            // The rate divides the cool-down, so a rate of 2 halves the wait. It must not be zero.
            secondaryTimerTarget = GAMERULES::cooldownEnemyGrenade / secondaryAttackEnemyRate;
        } else if (secondaryAttackType == SecondaryAttacks::DODGE) {
            secondaryTimerTarget = GAMERULES::cooldownEnemyDodge / secondaryAttackEnemyRate;
        }
    } else {
        // Rapid grenades shorten the wait only for a character on foot, so a vehicle gets the
        // plain rate even with the flag set.
        secondaryTimerTarget = character_rules::campaignSecondaryCooldown(
            secondaryRate, characterType == CharacterTypes::HUMAN && POWER_rapidGrenades);
        dodgeDuration = GAMERULES::dodgeDurationCampaign;
    }
    if (extraAttackType == SecondaryAttacks::FROST) extraTimerTarget = GAMERULES::cooldownFreeze;

    // Pairs ignored before are forgotten here, so addPlayerToIgnore() will register them again
    // instead of taking them for duplicates.
    playerCollidersIgnored.clear();
    isSetup = true;
}

// Each arcade mode has one tutorial flag in the saved data. If it is not completed, only a pending
// flag and a timer at zero are set here. The tutorial level itself, or a missing record, leaves
// both alone.
void PlayerCharacter::checkArcadeTutorial() {
    LevelManager* m = manager.get();
    const PlayerData* data = GameManager::playerData.get();
    if (!m || !data || m->isTutorial) return;
    const TutorialsData& t = data->TutorialsData;
    bool pending = false;
    switch (m->arcadeType) {
        case LevelManager::ArcadeTypes::TANK: pending = !t.vehicleBoost2TutorialCompleted; break;
        case LevelManager::ArcadeTypes::SNIPER: pending = !t.sniperTutorialCompleted; break;
        case LevelManager::ArcadeTypes::RIFLE: pending = !t.nukeTutorialCompleted; break;
    }
    if (pending) {
        boostTutorialPending = true;
        boostTutorialTimer = 0.0f;
    }
}

// Ties the character to what is seen and heard of it, by type, and for the player refreshes the
// HUD at the end. firstSetup matters only to humans: it decides whether the starting ammunition is
// handed out.
void PlayerCharacter::setupCharacterAvatar(bool firstSetup) {
    LevelManager* m = manager.get();
    if (TargetCircle* circle = targetCircle.get()) circle->setupColor(TargetCircle::CircleColors::DEFAULT);
    CharacterAudioSources* audio = audioSources.get();
    switch (characterType) {
        case CharacterTypes::HUMAN:
            if (secondaryAttackType == SecondaryAttacks::UNSET) secondaryAttackType = SecondaryAttacks::GRENADE;
            useBullets = true;
            engineMuted = true;
            // A figure already placed under the holder is taken as the current one, so that
            // initHuman() keeps its rotation and then removes it.
            if (vk::Transform* holder = avatarTransform.get(); holder && holder->childCount() > 0)
                loadedAvatar = &holder->child(0)->gameObject();
            initHuman(false);
            if (firstSetup) {
                // The player starts with the level's amounts. If he holds a ranged weapon, the
                // panel shows special rounds when there are any: with 40 ordinary and 3 special it
                // shows 3.
                if (isPlayer && m) {
                    numBullets = m->startAmmo;
                    numBulletsSpecial = m->startAmmoSpecial;
                    Weapon* w = weapon.get();
                    if (w && w->weaponBulletType == Weapon::WeaponType::RANGED)
                        if (::UI_game* hud = m->UI_game.get())
                            if (AmmoPanel* ammo = hud->ammoPanel.get())
                                ammo->initBullets(numBulletsSpecial > 0 ? numBulletsSpecial : numBullets);
                } else if (!isPlayer) {
                    // -1 marks a count that was not set, which is then worked out from the weapons
                    // owned. A count of 0 is kept, so an enemy can be given no rounds on purpose.
                    if (numBullets == -1) numBullets = character_rules::enemyStartBullets(*weaponsCollected);
                    if (numBulletsSpecial == -1)
                        numBulletsSpecial = character_rules::enemyStartSpecialBullets(*weaponsCollected);
                }
            }
            break;
        case CharacterTypes::VEHICLE: {
            vehicle = getComponentInChildren<Vehicle>(true);
            Vehicle* v = vehicle.get();
            GravityObject* body = gravityObject.get();
            // Only a vehicle without a driver is straightened up. Its circle turns green, over the
            // default colour set at the top.
            if (v && !v->hasDriver && body) {
                // A parked vehicle keeps its heading but stands on the body's own axes.
                vk::Transform* rot = body->rotationTransform.get();
                float look = 0.0f;
                // The heading must be read before the transforms below are reset, or it would be
                // lost.
                if (rot) look = vk::math::signedAngle(vk::math::kForward, rot->forward(), vk::math::kRight);
                transform().setRotation(vk::math::kIdentity);
                if (vk::Transform* g = body->graphicsTransform.get()) g->setEulerAngles({0.0f, 0.0f, 0.0f});
                if (rot) rot->setLocalEulerAngles({0.0f, look, 0.0f});
                if (TargetCircle* circle = targetCircle.get()) circle->setupColor(TargetCircle::CircleColors::GREEN);
                exitVehicle(false);
            }
            if (secondaryAttackType == SecondaryAttacks::UNSET) secondaryAttackType = SecondaryAttacks::DODGE;
            // setup() runs before the fields are copied. The vehicle's weapon becomes the
            // character's own, so the rest of the code reaches it through the same member as a
            // soldier's gun.
            if (v) {
                v->setup(*this);
                canRotate = v->canRotate;
                engineWav = v->engineSound;
                engineIdleWav = v->idleSound;
                weapon = v->vehicleWeapon;
            }
            useBullets = false;
            if (audio) {
                if (vk::AudioSource* s = audio->engineSound.get()) s->clip = engineWav;
                if (vk::AudioSource* s = audio->engineIdleSound.get()) {
                    s->clip = engineIdleWav;
                    // With a randomPitch of 0.05 the idle pitch is 0.95 and the low rev, set
                    // below, is 0.28.
                    s->pitch = 1.0f - randomPitch;
                }
            }
            engineRevving = false;
            engineRevvingSound = false;
            engineIdle = false;
            engineLowRev = 0.33f - randomPitch;
            resetGear(true, 0.0f);
            playIdleSound(true, 0.25f);
            if (isPlayer)
                if (Weapon* w = weapon.get()) w->showCrosshair(true);
            // Worked out again, as init() set it before the vehicle's weapon was taken over above.
            hasWeapon = static_cast<bool>(weapon);
            break;
        }
        case CharacterTypes::AIR:
            if (TargetCircle* circle = targetCircle.get()) circle->gameObject().setActive(false);
            break;
        case CharacterTypes::TURRET:
            useBullets = false;
            if (TargetCircle* circle = targetCircle.get()) circle->gameObject().setActive(false);
            turret = getComponentInChildren<Turret>(true);
            if (Turret* t = turret.get())
                if (vk::AudioSource* voice = source(audioSources, &CharacterAudioSources::voiceSound)) {
                    voice->clip = t->damageSound;
                    voice->volume = kDamageVoiceVolume;
                }
            break;
        case CharacterTypes::ALL: break;
    }

    // What follows concerns the HUD and playerStats, which belong to the player alone.
    if (!isPlayer || !m) return;
    if (::UI_game* hud = m->UI_game.get()) {
        if (characterType == CharacterTypes::VEHICLE)
            if (AmmoPanel* ammo = hud->ammoPanel.get()) {
                ammo->initWeapon(*this);
                ammo->initBullets(-1);
            }
        if (HpPanel* hp = hud->hpPanel.get()) hp->setupList(characterType == CharacterTypes::VEHICLE);
    }
    // Must come before updateHitpoints(), which writes the character's hitpoints into playerStats.
    // The other way round, the full count from init() would overwrite a soldier's stored one
    // before it was read.
    setupHumanStats();
    updateHitpoints();
}

// Swaps the figure under the avatar holder: the old one is removed, a new one is made from its
// template, and animator, skin and weapon are attached to it. If the template is missing, the
// character is left without a figure, because the old one is gone by then.
void PlayerCharacter::initHuman(bool /*firstSetup*/) {
    vk::Transform* holder = avatarTransform.get();
    if (!holder) {
        vk::log::error("character {} has no avatar holder for its figure", gameObject().name);
        return;
    }
    vk::Quat keptRotation = vk::math::kIdentity;
    if (vk::GameObject* old = loadedAvatar.get()) {
        // Kept for the new figure, so that it faces the same way as the one it replaces.
        keptRotation = old->transform().localRotation();
        // Off the holder at once, so that nothing finds the old figure this frame.
        old->setActive(false);
        vk::destroy(*old);
    }
    // Emptied before loading, so that a failed load does not leave a reference to the figure just
    // destroyed.
    loadedAvatar.reset();

    std::string path = "prefabs/characters/humans/HUMAN_DEFAULT";
    if (isPlayer) {
        // Without a player record the figure falls back to number 1; an ID of 3 gives the path
        // ending in HUMAN_3. Enemies keep the default figure and differ by the skin set below.
        int id = GameManager::playerData ? GameManager::playerData->profileData.playerCharacterID : 1;
        path = "prefabs/characters/humans/HUMAN_" + std::to_string(id);
    }
    vk::Ref<vk::GameObject> figureRef = vk::Resources::instantiate(path);
    vk::GameObject* figure = figureRef.get();
    if (!figure) {
        vk::log::error("figure template \"{}\" is missing", path);
        return;
    }
    loadedAvatar = figure;
    vk::Transform& ft = figure->transform();
    // Parented first, so that the scale, position and rotation below are relative to the holder.
    ft.setParent(holder, false);
    ft.setLocalScale({kFigureScale, kFigureScale, kFigureScale});
    ft.setLocalPosition({0.0f, 0.0f, 0.0f});
    ft.setLocalRotation(keptRotation);

    HumanAnimator* animator = figure->getComponent<HumanAnimator>();
    // The animator is optional in the template; one is added if it is missing.
    if (!animator) animator = figure->addComponent<HumanAnimator>();
    humanAnimator = animator;
    animator->setup(isPlayer, this);
    humanProperties = figure->getComponentInChildren<HumanProperties>(true);
    if (!isPlayer)
        if (HumanProperties* props = humanProperties.get()) props->setupSkin(enemySkin);
    humanWeapons = figure->getComponentInChildren<HumanWeaponHolder>(true);
    // firstSetup is passed as true, so the weapon is equipped with no sound, no HUD notice and no
    // ammunition added.
    setupHumanWeapon(humanWeapon, false, false, true, false);
    if (vk::AudioSource* voice = source(audioSources, &CharacterAudioSources::voiceSound))
        voice->volume = kVoiceVolumeHuman;
}

// Gives a human a weapon by one of three routes. A pickup adds ammunition and lets the rules
// decide whether to equip; forceEquip and firstSetup put newWeapon in hand as it is. A pickup that
// is not equipped still counts as owned. isWeaponChange keeps the switching sounds and the HUD
// notice out.
void PlayerCharacter::setupHumanWeapon(HumanWeapons newWeapon, bool isPickup, bool forceEquip, bool firstSetup,
                                       bool isWeaponChange) {
    HumanWeaponHolder* holder = humanWeapons.get();
    HumanAnimator* animator = humanAnimator.get();
    // With no weapon, only a grenade may still be shown, if that is the secondary attack. The
    // weapon list, HUD and crosshair are not touched.
    if (newWeapon == HumanWeapons::NO_WEAPON) {
        if (secondaryAttackType == SecondaryAttacks::GRENADE && holder) holder->setupWeapon(HumanWeapons::GRENADE);
        hasWeapon = false;
        if (animator) animator->setWeaponType(humanWeapon);
        return;
    }
    // Once setupHumanStats() has run, this list is shared with playerStats, so a newly found
    // weapon is stored there too.
    if (!character_rules::owns(*weaponsCollected, newWeapon)) weaponsCollected->push_back(newWeapon);

    bool equip = false;
    if (isPickup) {
        // The rule needs the weapon held until now, so it is asked before humanWeapon changes
        // below.
        character_rules::Pickup p = character_rules::weaponPickup(newWeapon, humanWeapon);
        numBullets += p.bullets;
        numBulletsSpecial += p.specialBullets;
        equip = p.equip;
    }
    // Ownership and rounds above count for other character types as well; holding a weapon is for
    // humans.
    if (characterType != CharacterTypes::HUMAN) return;

    HumanWeapons taken = newWeapon;
    if (isPickup && equip) {
        if (newWeapon == HumanWeapons::MELEE_1) {
            taken = HumanWeapons::MELEE_1;
        } else if (character_rules::usesSpecialAmmo(newWeapon)) {
            taken = newWeapon;
            // newWeapon was added to the list above, so the ID is worked out with it included.
            specialWeaponID = static_cast<int32_t>(character_rules::specialWeapons(*weaponsCollected).size());
        } else {
            // For ordinary ammunition the hand gets the weapon that getBulletWeapon() picks from
            // the list, which need not be the one picked up.
            taken = getBulletWeapon();
        }
    }
    CharacterAudioSources* audio = audioSources.get();
    const bool muted = GameManager::soundMuted();
    // A pickup that stays out of the hand is heard as a reload.
    if (isPickup && !equip && !forceEquip && !firstSetup && !muted && audio)
        if (vk::AudioSource* s = audio->weaponSound2.get()) s->playOneShot(audio->reloadClip);

    if ((isPickup && equip) || forceEquip || firstSetup) {
        // Remembered because the sound below depends on the weapon just put away, and humanWeapon
        // is overwritten on the next line.
        HumanWeapons previous = humanWeapon;
        humanWeapon = taken;
        if (holder) holder->setupWeapon(taken);
        if (taken != HumanWeapons::NO_WEAPON && holder) {
            weapon = holder->getWeapon(taken);
            Weapon* w = weapon.get();
            // A weapon marked noSound leaves the clip and volume of the source as they were.
            if (w && !w->noSound)
                if (vk::AudioSource* s = source(audioSources, &CharacterAudioSources::weaponSound)) {
                    s->clip = w->weaponSound;
                    s->volume = w->weaponVolume;
                }
        }
        if (!firstSetup && !muted && !isWeaponChange && audio) {
            if (forceEquip) {
                // A forced change clicks empty only if the weapon put away had run dry: if it used
                // special rounds, a count of 0 plays the clip, and a count of 4 does not.
                int32_t previousAmmo = character_rules::usesSpecialAmmo(previous) ? numBulletsSpecial : numBullets;
                if (previousAmmo == 0)
                    if (vk::AudioSource* s = audio->weaponSound2.get()) s->playOneShot(audio->noAmmoClip);
            } else if (isPickup) {
                vk::AudioSource* s = audio->weaponSound2.get();
                // The change is not played over a sound that is still running.
                if (s && !s->isPlaying()) s->playOneShot(audio->changeWeaponClip);
            }
            if (LevelManager* m = manager.get())
                if (::UI_game* hud = m->UI_game.get()) hud->notifyAmmo();
        }
        if (animator) animator->setWeaponType(humanWeapon);
    }

    hasWeapon = humanWeapon != HumanWeapons::NO_WEAPON;
    // Read again here, since the block above may have put another weapon in place.
    Weapon* w = weapon.get();
    if (isPlayer)
        if (LevelManager* m = manager.get())
            if (::UI_game* hud = m->UI_game.get())
                if (AmmoPanel* ammo = hud->ammoPanel.get()) {
                    if (w) {
                        ammo->gameObject().setActive(true);
                        ammo->initWeapon(*this);
                        ammo->initBullets(character_rules::usesSpecialAmmo(humanWeapon) ? numBulletsSpecial
                                                                                        : numBullets);
                    } else {
                        ammo->gameObject().setActive(false);
                    }
                }

    if (vk::GameObject* cross = customCrosshair.get()) {
        if (isPlayer) {
            // The weapon's own crosshair gives way to the custom one, which is placed by weapon
            // and vision range, with a range of 0 when there is no weapon.
            if (w) setActive(w->crosshair, false);
            cross->transform().setLocalPosition(character_rules::customCrosshairPosition(
                humanWeapon, w && w->crosshair, w ? w->weaponVisionRange : 0.0f));
            cross->setActive(true);
        } else {
            cross->setActive(false);
        }
    }
    if (vk::Transform* muzzle = customBulletPoint.get())
        muzzle->setLocalPosition(character_rules::customBulletPointPosition(humanWeapon));
    // Cleared when there is no weapon, so that no gun part of an earlier one is kept.
    weaponGunPart = w ? w->getComponentInChildren<GunPart>(true) : nullptr;
}

// Copies the stored state of the player onto the character, and does nothing until playerStats is
// set up. Weapons, ammunition and armour apply to a vehicle too, but hitpoints and the weapon in
// hand only to a soldier, since a vehicle has its own.
void PlayerCharacter::setupHumanStats() {
    LevelManager* m = manager.get();
    if (!m || !m->playerStats.isSetup) return;
    const PlayerStats& stats = m->playerStats;
    // The pointer is copied, not the list, so weapons added later show up in playerStats without a
    // further step.
    weaponsCollected = stats.weaponsCollected;
    numBullets = stats.numBullets;
    numBulletsSpecial = stats.numBulletsSpecial;
    specialWeaponID = stats.specialWeaponID;
    if (stats.hasArmor)
        activateArmor();
    else
        deactivateArmor();
    if (characterType != CharacterTypes::HUMAN) return;
    hitpoints = stats.hitpoints;
    hitpointsMax = stats.hitpointsMax;
    HumanWeapons w = m->equippedWeapon;
    // With no weapon chosen, the best one with rounds is taken: special first, then ordinary, then
    // melee. With 0 special and 12 ordinary rounds and a bullet weapon owned, that is the bullet
    // weapon.
    if (w == HumanWeapons::NO_WEAPON) {
        HumanWeapons special = getSpecialWeapon();
        HumanWeapons bullets = getBulletWeapon();
        if (numBulletsSpecial > 0 && special != HumanWeapons::NO_WEAPON)
            w = special;
        else if (numBullets > 0 && bullets != HumanWeapons::NO_WEAPON)
            w = bullets;
        else
            w = HumanWeapons::MELEE_1;
    }
    setupHumanWeapon(w, false, false, true, false);
}

// Sets the arcade values in two steps: fixed base values for the mode, then the player's upgrades
// on top. It needs the weapon to be in place already, as without one the weapon values are
// skipped.
void PlayerCharacter::setupArcadeVariables() {
    LevelManager* m = manager.get();
    if (!m) return;
    const CharacterUpgrades& upgrades = m->getCharacterUpgrades();
    Weapon* w = weapon.get();
    switch (m->arcadeType) {
        case LevelManager::ArcadeTypes::TANK: {
            dodgeDuration = GAMERULES::dodgeDurationArcade;
            turnSpeed *= GAMERULES::getUpgradeEffect(upgrades.movementSpeed);
            bool light = m->vehicleType == WaveManager::vehicleTypes::JEEP ||
                         m->vehicleType == WaveManager::vehicleTypes::APC;
            // Jeep and APC are quick to drive and fire, at 0.9 and 3.0; other vehicles get 0.75
            // and 1.1.
            movementSpeed = light ? 0.9f : 0.75f;
            if (w) {
                w->weaponAttackRate = light ? 3.0f : 1.1f;
                w->bulletLifeTime = 3.0f;
                w->aoeEffect = 1.2f;
            }
            break;
        }
        case LevelManager::ArcadeTypes::SNIPER:
            movementSpeed = 0.525f;
            // In the tutorial the vision lasts a fixed 2.0, whatever the upgrades are.
            visionDuration = m->isTutorial
                                 ? 2.0f
                                 : GAMERULES::visionDurationArcade * GAMERULES::getUpgradeEffect(upgrades.abilityEffect);
            if (w) {
                w->bulletLifeTime = 1.25f;
                w->weaponAttackRate = 0.7f;
                w->weaponDamage = 1.0f;
            }
            break;
        case LevelManager::ArcadeTypes::RIFLE:
            movementSpeed = 0.525f;
            if (w) {
                w->bulletLifeTime = 1.0f;
                w->weaponAttackRate = 3.0f;
            }
            break;
    }
    // The movementSpeed chosen above reaches the body only here.
    updateMovementSpeed();
    if (w) {
        w->penetrateArmor = true;
        // Each mode has just assigned a base rate, so the upgrade does not pile up on repeated
        // calls. A base of 3.0 with an upgrade effect of 1.2 gives 3.6.
        w->weaponAttackRate *= GAMERULES::getUpgradeEffect(upgrades.attackRate);
        w->weaponDamageModifier = GAMERULES::getUpgradeEffect(upgrades.attackDamage);
        w->weaponVisionRange = 9.0f;
    }
    hitpoints = hitpointsMax = character_rules::arcadeHitpoints(upgrades);
    powerDuration = GAMERULES::getPowerDuration(upgrades.powerDuration);
    freezeTimerTarget = GAMERULES::getAbility2Duration(upgrades.ability2Effect);
    updateHitpoints();
}

// Builds the body's speed from its default each time, never from the current speed, so that a
// power can be switched on and off without drift. With a power of 1.5, a default of 2.0, an
// upgrade of 1.1 and an own speed of 0.9, the result is 2.97. The manager is fetched here if
// init() has not done so yet.
void PlayerCharacter::updateMovementSpeed() {
    if (!manager) manager = LevelManager::instance;
    LevelManager* m = manager.get();
    GravityObject* body = gravityObject.get();
    if (!body) return;
    float factor = 1.0f;
    if (isPlayer && m && m->isArcadeRules())
        factor = GAMERULES::getUpgradeEffect(m->getCharacterUpgrades().movementSpeed);
    body->movementSpeed = speedMultiplier * body->defaultMovementSpeed * factor * movementSpeed;
}

// Passes the player's hitpoints on to playerStats and the HUD; enemies are ignored. A vehicle's
// hitpoints are not stored, so the soldier's own count survives while he drives.
void PlayerCharacter::updateHitpoints() {
    if (!isPlayer) return;
    LevelManager* m = manager.get();
    if (!m) return;
    if (characterType == CharacterTypes::HUMAN) {
        m->playerStats.hitpoints = hitpoints;
        m->playerStats.hitpointsMax = hitpointsMax;
    }
    ::UI_game* hud = m->UI_game.get();
    if (!hud) return;
    if (m->isArcadeRules()) {
        if (HpPanel* panel = hud->hpPanelArcade.get()) panel->initArcade(hitpoints);
    } else if (HpPanel* panel = hud->hpPanel.get()) {
        // Rounded up, so that 0.3 left still shows as 1 and not as nothing.
        panel->initList(std::ceil(hitpoints), hitpointsMax);
    }
}

void PlayerCharacter::initGraphicsLayer(int layerID, bool setColor) {
    vk::GameObject* figure = loadedAvatar.get();
    if (!figure) return;
    for (vk::Renderer* r : figure->getComponentsInChildren<vk::Renderer>(true)) {
        // Obstacle hitboxes keep their layer and colour.
        if (r->getComponent<ObstacleHitbox>()) continue;
        r->gameObject().setLayer(layerID);
        // Without setColor the material is set to white, so the same call also undoes the red.
        if (vk::Material* mat = r->material()) mat->color = setColor ? vk::Color{1.0f, 0.0f, 0.0f, 1.0f} : vk::Color::white();
    }
}

void PlayerCharacter::setCustomScaling(float scaling) {
    customScaling = scaling;
    transform().setLocalScale({scaling, scaling, scaling});
}

// Moves the position down along the figure's own up direction by the scaling above 1. At 1.5 that
// is 0.5 lower, at 1 there is no shift, and below 1 it goes up.
vk::Vec3 PlayerCharacter::getScalingPosition() const {
    vk::Vec3 up = vk::math::kUp;
    if (GravityObject* body = gravityObject.get())
        if (vk::Transform* g = body->graphicsTransform.get()) up = g->up();
    return physicsPosition(*this) - up * (customScaling - 1.0f);
}

// A human's figure and weapon are switched off as whole objects, while other types only have their
// renderers disabled and stay active.
void PlayerCharacter::setRendererState(bool visible) {
    if (characterType != CharacterTypes::HUMAN) {
        if (GravityObject* body = gravityObject.get())
            for (vk::Renderer* r : body->getComponentsInChildren<vk::Renderer>(true)) r->setEnabled(visible);
        return;
    }
    setActive(loadedAvatar, visible);
    if (Weapon* w = weapon.get()) w->gameObject().setActive(visible);
    // The animator is told its weapon type again once the figure is back on.
    if (visible)
        if (HumanAnimator* a = humanAnimator.get()) a->setWeaponType(humanWeapon);
}

// Registers each pair once; a second call with the same character returns before touching the
// colliders.
void PlayerCharacter::addPlayerToIgnore(PlayerCharacter& otherCharacter) {
    for (const vk::Ref<PlayerCharacter>& c : playerCollidersIgnored)
        if (c.get() == &otherCharacter) return;
    playerCollidersIgnored.emplace_back(otherCharacter);
    if (LevelManager* m = manager.get()) m->setPlayerColliders(*this, otherCharacter, true);
}

// Sets the object and the flag on the character only; playerStats is written by the caller, as
// activateItem() does.
void PlayerCharacter::activateArmor() {
    setActive(armor, true);
    hasArmor = true;
}

void PlayerCharacter::deactivateArmor() {
    setActive(armor, false);
    hasArmor = false;
}

// Adds the rounds first, then draws a bullet weapon if the count was empty. A special weapon in
// hand is not put away, and the panel then keeps its special count.
void PlayerCharacter::increaseBullets(int32_t val) {
    int32_t before = numBullets;
    numBullets += val;
    if (before <= 0 && characterType == CharacterTypes::HUMAN && !character_rules::usesSpecialAmmo(humanWeapon)) {
        HumanWeapons w = getBulletWeapon();
        if (w != humanWeapon && w != HumanWeapons::NO_WEAPON) setupHumanWeapon(w, false, true, false, false);
    }
    LevelManager* m = manager.get();
    if (!m) return;
    if (isPlayer && !character_rules::usesSpecialAmmo(humanWeapon))
        if (::UI_game* hud = m->UI_game.get())
            if (AmmoPanel* ammo = hud->ammoPanel.get()) ammo->initBullets(numBullets);
    // Stored so that setupHumanStats() finds the current count at the next avatar setup.
    if (isPlayer) m->playerStats.numBullets = numBullets;
    if (::UI_game* hud = m->UI_game.get()) hud->notifyAmmo();
}

// Unlike increaseBullets(), this does not ask what is in hand: the first special rounds after an
// empty count bring out the special weapon, even in place of a loaded bullet weapon.
void PlayerCharacter::increaseBulletsSpecial(int32_t val) {
    int32_t before = numBulletsSpecial;
    numBulletsSpecial += val;
    if (before <= 0 && characterType == CharacterTypes::HUMAN) {
        HumanWeapons w = getSpecialWeapon();
        if (w != humanWeapon && w != HumanWeapons::NO_WEAPON) setupHumanWeapon(w, false, true, false, false);
    }
    LevelManager* m = manager.get();
    if (!m) return;
    if (isPlayer && character_rules::usesSpecialAmmo(humanWeapon))
        if (::UI_game* hud = m->UI_game.get())
            if (AmmoPanel* ammo = hud->ammoPanel.get()) ammo->initBullets(numBulletsSpecial);
    if (isPlayer) m->playerStats.numBulletsSpecial = numBulletsSpecial;
    if (::UI_game* hud = m->UI_game.get()) hud->notifyAmmo();
}

void PlayerCharacter::noBullets() { setupHumanWeapon(HumanWeapons::MELEE_1, false, true, false, false); }

// Falls back to the bullet weapon while it has rounds, otherwise to melee: 12 rounds keep a gun in
// hand, 0 rounds do not.
void PlayerCharacter::noBulletsSpecial() {
    if (characterType != CharacterTypes::HUMAN) return;
    HumanWeapons w = getBulletWeapon();
    if (numBullets <= 0 || w == HumanWeapons::NO_WEAPON) w = HumanWeapons::MELEE_1;
    setupHumanWeapon(w, false, true, false, false);
}

// Needs weaponsCollected to be set, as init() does before it sets up a weapon. Callers check for
// NO_WEAPON, which means that no weapon was found.
PlayerCharacter::HumanWeapons PlayerCharacter::getSpecialWeapon() const {
    return character_rules::specialWeapon(*weaponsCollected);
}

PlayerCharacter::HumanWeapons PlayerCharacter::getBulletWeapon() const {
    return character_rules::bulletWeapon(*weaponsCollected);
}

// Does not look at the list, as there is only one melee weapon.
PlayerCharacter::HumanWeapons PlayerCharacter::getMeleeWeapon() const { return HumanWeapons::MELEE_1; }

std::vector<PlayerCharacter::HumanWeapons> PlayerCharacter::getSpecialWeapons() const {
    return character_rules::specialWeapons(*weaponsCollected);
}
