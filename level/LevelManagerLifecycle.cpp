/*
 * Takes a level from a loaded scene to running play. awake chooses the game state, puts up the
 * loading screen and calls setup, which reads the level data, warms up effects and finds the
 * player, camera and obstacles. setup calls init to reset the run, and init calls initLevel for
 * characters, secrets and objective. A delay armed at the end of setup leads to initDelayed, which
 * removes the warm-up holder and lifts the loading screen. During play, setupPlayerCharacter moves
 * camera and followers over to a changed character. Scene objects are held through handles that
 * can come up empty, so check them before use.
 */
#include <algorithm>
#include <charconv>
#include <string>

#include "characters/CharacterPowerEffects.h"
#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/HazardObject.h"
#include "combat/Item.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Vehicle.h"
#include "game/GameManager.h"
#include "game/GAMERULES.h"
#include "game/LevelData.h"
#include "game/PlayerData.h"
#include "audio/AudioManager.h"
#include "level/ExtraCollider.h"
#include "level/GameArea.h"
#include "level/GuardTower.h"
#include "level/ItemSpawner.h"
#include "level/LevelManager.h"
#include "level/SpawnPoint.h"
#include "level/CollisionRules.h"
#include "online/DBHandler.h"
#include "planets/AstarAI.h"
#include "planets/AstarSystem.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/calendar.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/PowerButton.h"
#include "ui/TargetCircle.h"
#include "ui/DefeatScreen.h"
#include "ui/UI_game.h"
#include "ui/VictoryScreen.h"
#include "visuals/ColorSettings.h"
#include "visuals/DistanceActivator.h"
#include "visuals/Effect.h"

namespace {

// How long warm-up objects live: just under the deferred initialisation, so
// they are gone before the loading screen lifts.
float warmUpLifetime(const LevelManager& m) { return m.setupDelayTarget - 0.05f; }

// The screen-size test needs the device information service; a device that
// cannot say what it is keeps the default zoom.
bool deviceIsTablet() { return false; }

void playParticles(vk::GameObject& obj, float speed) {
    for (vk::ParticleSystem* ps : obj.getComponentsInChildren<vk::ParticleSystem>(true)) {
        ps->simulationSpeed = speed;
        ps->play();
    }
}

// Wires a HUD button to one of the controller's operations, through a weak
// handle so that a button outliving the controller calls nothing.
template <class F>
void wire(const vk::Ref<vk::ui::Button>& button, LevelManager& m, F op) {
    vk::ui::Button* b = button.get();
    if (!b) return;
    b->onClick.add([self = vk::Ref<LevelManager>(m), op] {
        if (LevelManager* lm = self.get()) (lm->*op)();
    });
}

// The warm-up speed of the character effects: fast enough that every
// particle system has run through its start within the warm-up.
constexpr float kWarmUpSpeed = 10.0f;

}  // namespace

// A campaign level of type WAVES plays by arcade rules although isArcade is false. Ask this about
// the rules of play, and isArcade about whether the level has campaign data. For campaign levels
// the answer depends on levelType, so it holds only once setup has copied the level data.
bool LevelManager::isArcadeRules() const { return isArcade || levelType == LevelTypes::WAVES; }

void LevelManager::awake() {
    // Runs before the tutorial check below, which reads playerData. Without a record isTutorial
    // keeps the value it already had.
    GameManager::init();
    if (isArcade) {
        switch (arcadeType) {
            case ArcadeTypes::TANK: GameManager::GAME_STATE = GameManager::GameStates::ARCADE_TANK; break;
            case ArcadeTypes::SNIPER: GameManager::GAME_STATE = GameManager::GameStates::ARCADE_SNIPER; break;
            case ArcadeTypes::RIFLE: GameManager::GAME_STATE = GameManager::GameStates::ARCADE_RIFLE; break;
        }
    } else {
        GameManager::GAME_STATE = GameManager::GameStates::LEVEL;
    }
    LoadingScreen::LoadingTypes type = LoadingScreen::LoadingTypes::LEVEL;
    if (GameManager::playerData && !GameManager::playerData->TutorialsData.basicTutorialCompleted) {
        isTutorial = true;
        type = LoadingScreen::LoadingTypes::TUTORIAL;
    }
    showLoading(type, false, true);
    setup();
}

// The status events belong to GameManager and DBHandler, not to this object, so its listeners must
// be taken off here. An id of 0 means not registered, which is what setup tests. The shared
// instance is cleared only by the controller that holds it, so a surplus one going away leaves the
// real one in place.
void LevelManager::onDestroy() {
    removeReportSources();
    if (adStatusListener) GameManager::OnUpdateStatus.remove(adStatusListener);
    if (dbStatusListener) DBHandler::OnUpdateStatus.remove(dbStatusListener);
    adStatusListener = 0;
    dbStatusListener = 0;
    if (instance.get() == this) instance = {};
}

void LevelManager::showLoading(LoadingScreen::LoadingTypes type, bool muteSound, bool increaseHint) {
    // An advert screen leaves the sound alone whatever muteSound says; initDelayed passes true
    // with ADVERT and still nothing is stopped.
    if (type != LoadingScreen::LoadingTypes::ADVERT && muteSound) muteAllSound();
    // One screen at a time: a screen still up would otherwise stay over the
    // level for good, as hideLoading only knows the newest.
    hideLoading();
    vk::Ref<vk::GameObject> obj = vk::Resources::instantiate("prefabs/UI/LoadingScreen");
    vk::GameObject* o = obj.get();
    LoadingScreen* screen = o ? o->getComponentInChildren<LoadingScreen>(true) : nullptr;
    loadingScreen = screen;
    if (screen) screen->init(type, increaseHint);
}

// Does nothing when no screen is up, so showLoading and AdStatusUpdated can call it without asking
// first.
void LevelManager::hideLoading() {
    if (LoadingScreen* screen = loadingScreen.get()) vk::destroy(screen->gameObject());
    loadingScreen = {};
}

// Prepares the scene in numbered steps whose order matters. Level data comes before the first
// question about arcade rules, obstacles get their hitboxes before hitboxes are set up, and start
// positions are recorded before init moves things back to them. Work under firstSetup happens once
// per controller, while the magnet and obstacle lists are emptied and refilled on each call.
void LevelManager::setup() {
    vk::Scene& scene = gameObject().scene();

    // 1. One controller per scene.
    if (!instance.get()) {
        instance = this;
    } else if (instance.get() != this) {
        vk::destroy(gameObject());
    }

    registerReportSources();

    // 2. Gravity comes from the planets.
    transform().setPosition(vk::Vec3(0.0f));
    vk::Physics::setGravity(vk::Vec3(0.0f));
    GameManager::init();

    // 3. Rules and level data.
    if (isArcade) {
        score = 0.0f;
        scoreMultiplier = 1.0f;
        scoreMultiplierBonus = 1.0f;
        dodgeCombo = 0;
        nukeCombo = 0;
    } else {
        // Must come first in this branch: the level data and progress read below are GameManager's
        // current ones, which this call selects by levelID.
        GameManager::setupLevel(levelID, -1);
        if (LevelData* data = GameManager::currentLevelData.get()) {
            timeLimit = data->timeLimit;
            levelType = data->levelType;
            vehicleType = data->vehicleType;
            arcadeType = data->arcadeType;
        }
        if (GameManager::currentLevelProgress) record = GameManager::currentLevelProgress->finishTime;
        // A wave level in the campaign takes its spawn points from the scene, replacing what the
        // list held; in arcade play the list is left as it is.
        if (levelType == LevelTypes::WAVES) {
            arcadeSpawnPoints.clear();
            for (SpawnPoint* sp : scene.findObjectsOfType<SpawnPoint>()) arcadeSpawnPoints.emplace_back(sp);
        }
    }

    // 4.
    if (ColorSettings* colors = colorSettings.get()) colors->setup();
    // A start value of -1 stands for no ammunition given and becomes 0; other values are kept.
    if (startAmmo == -1) startAmmo = 0;
    if (startAmmoSpecial == -1) startAmmoSpecial = 0;

    // 5. Tutorial or not.
    ::UI_game* hud = UI_game.get();
    if (isTutorial) {
        // initLevel, reached through init further down, reads this flag to report the run as
        // TUTORIAL, so it has to be set by then.
        isTutorialAnimating = true;
        levelWeaponStart = GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::SNIPER
                               ? PlayerCharacter::HumanWeapons::SNIPER
                               : PlayerCharacter::HumanWeapons::MINI_GUN;
        if (hud) {
            if (Joystick* aim = hud->joystick2.get()) aim->isDisabled = true;
            if (PowerButton* b2 = hud->powerButton2.get()) b2->disable();
        }
    } else {
        isTutorial = false;
        isTutorialAnimating = false;
        if (hud) {
            // Gives back what the tutorial branch locks, the aiming stick and the second power
            // button, and hides the ghost handles on both sticks.
            for (Joystick* stick : {hud->joystick.get(), hud->joystick2.get()}) {
                if (!stick) continue;
                stick->isDisabled = false;
                if (vk::ui::RectTransform* ghost = stick->ghostHandle.get()) ghost->gameObject().setActive(false);
            }
            if (PowerButton* b2 = hud->powerButton2.get()) b2->enable();
        }
        for (const auto& o : tutorialExtraObjects)
            if (vk::GameObject* obj = o.get()) obj->setActive(false);
    }

    // 6. Planets.
    magnetsOnLevel.clear();
    for (Magnet* m : scene.findObjectsOfType<Magnet>()) magnetsOnLevel.emplace_back(m);
    // For a ball, half the collider's height is its radius. Without a planet or a collider on it,
    // the radius keeps its earlier value.
    if (vk::Transform* planet = defaultPlanet.get())
        if (vk::Collider* c = planet->gameObject().getComponent<vk::Collider>())
            defaultPlanetRadius = collisionRules::halfHeight(*c);
    if (hud) hud->gameObject().setActive(true);

    // 7. Warm-up, once, behind the loading screen.
    if (firstSetup) {
        // Creating each effect and prefab once here moves the cost of first use behind the loading
        // screen instead of into play. With a setupDelayTarget of 1.0, for example, the timed
        // objects would live 0.95 seconds.
        float lifetime = warmUpLifetime(*this);
        vk::Ref<vk::GameObject> particles = vk::Resources::instantiate(
            "prefabs/Effects/CharacterEffects/PlayerParticleSystems", vk::Vec3(0.0f), vk::math::kIdentity);
        if (vk::GameObject* p = particles.get()) {
            if (auto* fx = p->getComponentInChildren<CharacterPowerEffects>(true)) {
                for (const auto& e : {fx->fireEffect, fx->speedEffect, fx->comboEffect, fx->invincibilityEffect,
                                      fx->dodgeEffect, fx->bigBulletsEffect, fx->goThroughBulletsEffect,
                                      fx->aimEffect}) {
                    if (vk::GameObject* obj = e.get()) {
                        obj->setActive(true);
                        playParticles(*obj, kWarmUpSpeed);
                    }
                }
                for (const auto& e : {fx->activatePowerEffect, fx->fireDodgeEffect, fx->enemyAbilityEffect}) {
                    if (Effect* effect = e.get()) {
                        effect->gameObject().setActive(true);
                        effect->PlayEffects();
                        effect->speedUp();
                    }
                }
            }
            vk::destroy(*p, lifetime);
        }

        using ET = ExplosionEffect::ExplosionTypes;
        for (ET t : {ET::BOX, ET::BUILDING, ET::BIG, ET::GRENADE, ET::GRENADE_BIG, ET::HUGE, ET::MEDIUM})
            showEffectExplosion(t, vk::Vec3(0.0f), false, 1.0f, false);
        if (isArcadeRules()) {
            showEffectExplosion(ET::NUKE, vk::Vec3(0.0f), false, 1.0f, false);
            showEffectExplosion(ET::FIREBALL, vk::Vec3(0.0f), false, 1.0f, false);
        }
        using LT = ExplosionLight::LightTypes;
        for (LT t : {LT::LARGE, LT::SMALL, LT::WEAPON}) showEffectLight(t, vk::Vec3(0.0f), true);
        for (int blood = 1; blood <= 3; ++blood) showEffectBlood(vk::Vec3(0.0f), blood, 1.0f);
        showEffectCoin(vk::Vec3(0.0f));
        showEffectCooldown(vk::Vec3(0.0f));
        showEffectHeal(vk::Vec3(0.0f));

        vk::GameObject* garbage = garbageObjects.get();
        vk::Vec3 garbagePos = garbage ? garbage->transform().position() : vk::Vec3(0.0f);
        if (isArcadeRules()) {
            std::vector<std::string> paths{"prefabs/Characters/Humans/HUMAN"};
            for (int i = 1; i <= 5; ++i) paths.push_back("prefabs/Characters/Vehicles/VEHICLE_" + std::to_string(i));
            for (const std::string& path : paths) {
                vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(path, garbagePos, vk::math::kIdentity);
                if (vk::GameObject* o = obj.get()) vk::destroy(*o, lifetime);
            }
        }
        // The bullets are made as children of the garbage holder, so they also go when initDelayed
        // destroys it. The characters above only borrow its position and depend on their timed
        // destruction alone.
        for (const char* path : {"prefabs/BULLETS/BULLET_SMALL", "prefabs/BULLETS/BULLET_NUKE",
                                 "prefabs/BULLETS/BULLET_SHELL_RPG", "prefabs/BULLETS/BULLET_SHELL_TANK",
                                 "prefabs/BULLETS/BULLET_SHELL_FIREBALL"}) {
            vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(path, garbagePos, vk::math::kIdentity,
                                                                     garbage ? &garbage->transform() : nullptr);
            if (vk::GameObject* o = obj.get()) vk::destroy(*o, lifetime);
        }
        if (garbage) {
            garbage->setActive(true);
            playParticles(*garbage, 1.0f);
        }

        // Buttons are wired in the first pass only. wire adds a listener each time it is called,
        // so a second pass would make one press run its operation twice.
        if (hud) {
            wire(hud->retrySmallBtn, *this, &LevelManager::retry);
            wire(hud->closeBtn, *this, &LevelManager::showLevelSelect);
            wire(hud->highscoresSmallBtn, *this, &LevelManager::showHighscores);
            wire(hud->endLevelBtn, *this, &LevelManager::levelEndPressed);
            if (VictoryScreen* v = hud->victoryScreen.get()) {
                wire(v->retryBtn, *this, &LevelManager::retry);
                wire(v->levelSelectBtn, *this, &LevelManager::showLevelSelect);
                wire(v->nextBtn, *this, &LevelManager::nextLevel);
            }
            if (DefeatScreen* d = hud->defeatScreen.get()) {
                wire(d->retryBtn, *this, &LevelManager::retry);
                wire(d->levelSelectBtn, *this, &LevelManager::showLevelSelect);
            }
            if (DefeatScreen* d = hud->defeatScreenArcade.get()) {
                wire(d->retryBtn, *this, &LevelManager::retry);
                wire(d->levelSelectBtn, *this, &LevelManager::showLevelSelect);
                wire(d->highscoresBtn, *this, &LevelManager::showHighscores);
                wire(d->menuBtn, *this, &LevelManager::showMenu);
            }
        }
        // Done once, while barrels and mines still stand where the level put them; in a later pass
        // some could already have been blown up and would be lost from the lists.
        if (isArcadeRules()) setupHazardSpawns();
    }

    // 8. The game area and the guard towers.
    gameArea = scene.findObjectOfType<GameArea>();
    GameArea* area = gameArea.get();
    for (GuardTower* tower : scene.findObjectsOfType<GuardTower>()) tower->setup();

    // 9. Allies stand with the enemies until someone drives them.
    if (area && area->alliedObjects.get() && area->enemyObjects.get()) {
        // Clearing hasDriver also matters for the enemy count: initLevel leaves driverless
        // vehicles out of numEnemies, so parked allied vehicles moved in here do not have to be
        // destroyed to clear the level.
        for (PlayerCharacter* pc : area->alliedObjects->gameObject().getComponentsInChildren<PlayerCharacter>()) {
            if (Vehicle* v = pc->vehicle.get()) v->hasDriver = false;
            pc->transform().setParent(area->enemyObjects.get());
        }
    }

    // 10. Obstacles.
    obstacleColliders.clear();
    if (area) {
        for (const vk::Ref<vk::Transform>& holder : {area->levelObjects, area->natureObjects}) {
            vk::Transform* h = holder.get();
            if (!h) continue;
            for (vk::Collider* c : h->gameObject().getComponentsInChildren<vk::Collider>()) {
                obstacleColliders.emplace_back(c);
                vk::GameObject& obj = c->gameObject();
                // Step 11 sets up the scene's hitboxes, so the ones added here must exist before
                // it. The test keeps an object with two colliders from getting a second hitbox.
                if (!obj.getComponent<ObstacleHitbox>()) obj.addComponent<ObstacleHitbox>();
                obj.setLayer(vk::layers::kObstacles);
                setupAudioSources(obj);
                c->setMaterial(slipperyMaterial);
            }
        }
    }

    // 11. Obstacles and items.
    for (ObstacleHitbox* h : scene.findObjectsOfType<ObstacleHitbox>()) h->setup();
    for (Item* item : scene.findObjectsOfType<Item>()) {
        item->setup();
        const LevelProgress* progress = GameManager::currentLevelProgress.get();
        // A coin whose itemID is in the saved progress was collected in an earlier run, so it is
        // taken out and cannot be earned again.
        if (item->itemType == Item::ItemType::COIN && progress &&
            std::find(progress->coinsCollected.begin(), progress->coinsCollected.end(), item->itemID) !=
                progress->coinsCollected.end())
            vk::destroy(item->gameObject());
    }

    // 12. The player and his character.
    vk::GameObject* playerObj = scene.find("Player");
    player = playerObj;
    if (playerObj) startPos = playerObj->transform().position();
    playerStats.reset();
    playerClass = scene.findObjectOfType<Player>();
    Player* pl = playerClass.get();
    if (pl) {
        pl->setup();
        playerCharacterClass = pl->characterClass;
    } else {
        vk::log::error("LevelManager: no Player in the level, the level runs without a character");
    }
    PlayerCharacter* pc = playerCharacterClass.get();

    // 13.
    Vehicle* pv = pc ? pc->vehicle.get() : nullptr;
    setObstacleTriggers(pv && pv->canRunOverHumans);
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    if (body) {
        body->forceRotation(playerStartRotation, true);
        rbPlayer = body->rb;
    }

    // 14, 15.
    setCamera();
    if (deviceIsTablet()) cameraZoom = CameraZoom::MEDIUM;
    // Read only after setCamera has moved the camera to the character's up point, because init
    // puts the camera back to this position. Recording it earlier would restore the place the
    // camera had in the scene file.
    if (vk::Camera* cam = camera.get()) defaultCameraPosition = startPosCamera = cam->transform().position();
    if (area) startPosGame = area->transform().position();

    // 16. The status listeners, once per controller.
    vk::Ref<LevelManager> self(this);
    // A nonzero id means the listener is in place, so a repeated setup does not add another and
    // one status is not handled twice. The weak handle makes an event that arrives after the
    // controller is gone do nothing.
    if (!adStatusListener)
        adStatusListener = GameManager::OnUpdateStatus.add([self](const void* sender, const ProgressEventArgs& e) {
            if (LevelManager* m = self.get()) m->AdStatusUpdated(sender, e);
        });
    if (!dbStatusListener)
        dbStatusListener = DBHandler::OnUpdateStatus.add([self](const void* sender, const ProgressEventArgs& e) {
            if (LevelManager* m = self.get()) m->DBStatusUpdated(sender, e);
        });

    // 17, 18.
    levelStarted = false;
    if (AstarSystem* ai = aiSystem.get()) ai->setup();
    // Has to follow the recording of the start positions, since init moves player, camera and area
    // back to them.
    init(true);
    if (GameManager::playerData && GameManager::playerData->awardDate != vk::calendar::dayOfYear())
        DBHandler::getAwards();

    // 19.
    for (Effect* e : scene.findObjectsOfType<Effect>())
        if (e->speedUpOnStart) e->speedUp();

    // 20. Music.
    if (!isTutorial) playLevelMusic();

    // 21, 22. Tank arcade play starts in a vehicle.
    if (isArcadeRules() && arcadeType == ArcadeTypes::TANK) {
        vk::Transform* allied = area ? area->alliedObjects.get() : nullptr;
        // Created after step 9 has emptied alliedObjects, so in this pass the start vehicle stays
        // with the allies and is not moved in among the enemies.
        vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(GameManager::getVehiclePath(vehicleType),
                                                                 vk::Vec3(0.0f), vk::math::kIdentity, allied);
        if (vk::GameObject* o = obj.get()) {
            o->transform().setPosition(vk::Vec3(0.0f));
            if (PlayerCharacter* vehicle = o->getComponentInChildren<PlayerCharacter>(true)) {
                vehicle->init();
                if (GravityObject* vb = vehicle->gravityObject.get()) vb->setup();
                startVehicle = vehicle;
            }
        }
    }
    // startVehicle can be the tank made above or one that was already set, so this is not limited
    // to tank play. The two gravity colliders are told to ignore each other before vehicleInRange,
    // so that character and vehicle do not push each other away when they meet.
    if (PlayerCharacter* sv = startVehicle.get()) {
        GravityObject* vb = sv->gravityObject.get();
        if (body && vb) collisionRules::setIgnored(body->gravityCollider.get(), vb->gravityCollider.get(), true);
        vehicleInRange(*sv);
    }

    // 23.
    if (isArcadeRules()) {
        // The character is looked up again instead of using pc, because vehicleInRange just above
        // may have put the player in a vehicle.
        if (PlayerCharacter* cur = playerCharacterClass.get()) cur->setupArcadeVariables();
        if (GameManager::arcadeMode == GameManager::ArcadeModes::SPAWNS) {
            currentDifficultySpawn = 1;
            spawnDifficultyTimerTarget = GAMERULES::spawnsDifficultyTimerBase;
            updateSpawnDifficulty();
        }
    }

    // 24. Loading until the deferred initialisation.
    initDelayPending = true;
    // The wait starts from zero here, at the end of setup, so slow loading does not eat into it.
    // The HUD stays hidden until initDelayed switches it on again.
    initDelayTimer = 0.0f;
    if (vk::GameObject* ui = UI.get()) ui->setActive(false);
    firstSetup = false;
}

// Puts a run back to its beginning: player, camera and area return to the positions setup
// recorded, then clock and game-over flag are reset and initLevel refills the level. It relies on
// setup having run, as the positions come from there.
void LevelManager::init(bool /*firstInit*/) {
    gameStarted = false;
    if (Player* pl = playerClass.get())
        if (Movement* mv = pl->movement.get()) mv->setup();
    if (::UI_game* hud = UI_game.get()) hud->initGame();

    if (vk::GameObject* p = player.get()) p->transform().setPosition(startPos);
    if (vk::Camera* cam = camera.get()) cam->transform().setPosition(startPosCamera);
    if (GameArea* area = gameArea.get()) area->transform().setPosition(startPosGame);

    isGameOver = false;
    timePassed = 0.0f;
    initLevel();

    if (::UI_game* hud = UI_game.get()) {
        if (vk::ui::Text* clock = hud->timer.get()) {
            // The clock is shown only on TIME levels, where it starts from the full limit;
            // elsewhere its text is left alone and it is hidden.
            bool timed = levelType == LevelTypes::TIME;
            if (timed) clock->text = GAMERULES::formatTime(timeLimit);
            clock->gameObject().setActive(timed);
        }
    }

    // A run that ended while time was slowed or stopped would otherwise hand its time scale on to
    // the next one.
    vk::Time::setTimeScale(1.0f);
    if (GameManager::playerData && GameManager::playerData->dailyBestResetDay != vk::calendar::dayOfYear())
        GameManager::resetDailyBest();
    isPaused = false;
}

// Clears what the last run left behind and rebuilds the lists from the area. Bullets and hazards
// go first. Spawners are set up before setupSecrets goes through them, and characters are listed
// before setEnemyIgnorePlayer, which works on that list.
void LevelManager::initLevel() {
    removeBullets();
    enemyHazards.clear();

    GameArea* area = gameArea.get();
    PlayerCharacter* pc = playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    if (area) {
        for (ItemSpawner* s : area->gameObject().getComponentsInChildren<ItemSpawner>(true)) s->setup();
        vk::Transform* bodyTransform = body ? body->physicsTransform.get() : nullptr;
        for (DistanceActivator* d : area->gameObject().getComponentsInChildren<DistanceActivator>(true))
            d->target = bodyTransform;
    }

    extraColliders.clear();
    if (area)
        for (ExtraCollider* e : area->gameObject().getComponentsInChildren<ExtraCollider>(true))
            if (vk::Collider* c = e->collider.get()) extraColliders.emplace_back(c);
    gravityColliders.clear();
    if (body) gravityColliders.emplace_back(body);

    // Plain arcade play skips this block and takes no characters from the area. A tutorial needs
    // them even under arcade rules, which is why it is let through here.
    if ((!isArcadeRules() || isTutorial) && area) {
        for (GravityObject* g : area->gameObject().getComponentsInChildren<GravityObject>(true)) g->setup();
        numEnemies = 0.0f;
        numEnemiesKilled = 0.0f;
        characters.clear();
        for (PlayerCharacter* c : area->gameObject().getComponentsInChildren<PlayerCharacter>(isTutorial))
            characters.emplace_back(c);
        for (const auto& ref : characters) {
            PlayerCharacter* c = ref.get();
            if (!c || c->isPlayer) continue;
            c->init();
            // Parked vehicles and AIR characters are initialised but not counted as enemies. An
            // area with three soldiers, one driverless vehicle and one aircraft gives numEnemies
            // 3. A VEHICLE character with no vehicle object also counts as driverless.
            bool driverless = c->characterType == PlayerCharacter::CharacterTypes::VEHICLE &&
                              !(c->vehicle.get() && c->vehicle->hasDriver);
            if (!driverless && c->characterType != PlayerCharacter::CharacterTypes::AIR) numEnemies += 1.0f;
            if (isArcadeRules()) {
                c->muteEngine();
                if (TargetCircle* circle = c->targetCircle.get()) circle->setupColor(TargetCircle::CircleColors::RED);
            }
        }
        if (isTutorial) setEnemyIgnorePlayer(true);
        setupSecrets();
        setupMainObjective();
    }

    // The tutorial is tested first, so one played in an arcade scene is reported as TUTORIAL and
    // not under its arcade type. A sniper arcade run is reported as ARCADE_SNIPER, a campaign
    // level under its own levelID.
    std::string id;
    if (isTutorialAnimating)
        id = "TUTORIAL";
    else if (isArcade)
        id = "ARCADE_" + std::string(enumName(arcadeType));
    else if (GameManager::currentLevelData)
        id = GameManager::currentLevelData->levelID;
    vk::analytics().progression(vk::Progression::Start, id);
}

void LevelManager::initDelayed() {
    if (vk::GameObject* g = garbageObjects.get()) vk::destroy(*g);
    GameArea* area = gameArea.get();
    if (isTutorial) {
        if (::UI_game* hud = UI_game.get()) hud->setupTutorial();
        // The campaign tutorial begins on an almost bare planet. The holders are only switched
        // off, not destroyed, so everything initLevel prepared beneath them is kept for later.
        if (!isArcadeRules()) {
            if (area)
                for (const vk::Ref<vk::Transform>& holder :
                     {area->itemObjects, area->levelObjects, area->enemyObjects, area->hostageObjects})
                    if (vk::Transform* h = holder.get()) h->gameObject().setActive(false);
            for (const auto& o : tutorialHiddenObjects)
                if (vk::GameObject* obj = o.get()) obj->setActive(false);
        }
    } else {
        updateQualitySettings();
    }

    // Effects that setup sped up go back to normal speed just before the loading screen lifts, so
    // their fast start stays out of sight.
    for (Effect* e : gameObject().scene().findObjectsOfType<Effect>())
        if (e->speedUpOnStart) e->resetSpeed();
    hideLoading();

    if (!isArcadeRules()) {
        if (LevelData* data = GameManager::currentLevelData.get()) {
            if (data->levelMessage.empty()) {
                char count[32];
                // to_chars writes the shortest form: a floating-point target of 3 gives "3", where
                // std::to_string would give "3.000000". On a hostage level the message becomes
                // "Rescue 3 hostages". It is stored in the level data, so the next pass finds it
                // filled and keeps it.
                auto res = std::to_chars(count, count + sizeof count, mainObjectiveTarget);
                std::string n(count, res.ptr);
                if (mainObjective == MainObjectiveTypes::TARGETS)
                    data->levelMessage = "Destroy " + n + " targets";
                else if (mainObjective == MainObjectiveTypes::HOSTAGES)
                    data->levelMessage = "Rescue " + n + " hostages";
            }
            // The flag works once: it is cleared before the message shows, so the message does not
            // return until something raises the flag again. A tutorial leaves it raised.
            if (GameManager::showLevelMessage && !isTutorial) {
                GameManager::showLevelMessage = false;
                if (::UI_game* hud = UI_game.get()) hud->showFeedback(data->levelMessage, 3.0f);
            }
        }
    }

    if (GameManager::adPending) {
        // The screen goes up before showAd, so that a status arriving during that call already
        // finds a screen for AdStatusUpdated to take down.
        showLoading(LoadingScreen::LoadingTypes::ADVERT, true, true);
        GameManager::showAd(false);
    }
    if (vk::GameObject* ui = UI.get()) ui->setActive(true);
}

// Hangs the camera on the character's up point, so it travels and tilts with the character around
// the planet. Parenting comes first, then the camera is set to the point's own position and
// rotation. Without a character the camera stays where it is.
void LevelManager::setCamera() {
    vk::Camera* cam = camera.get();
    PlayerCharacter* pc = playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    vk::Transform* up = body ? body->upPointTransform.get() : nullptr;
    if (!cam) return;
    cameraTransform = cam->transform();
    if (!up) return;
    cam->transform().setParent(up);
    cam->transform().setPositionAndRotation(up->position(), up->rotation());
}

// Call this after the Player's characterClass has changed, for instance on entering a vehicle. It
// renews what still refers to the former character: the rigid body, movement, camera, followers'
// targets, spawners and distance activators.
void LevelManager::setupPlayerCharacter(bool /*delay*/) {
    Player* pl = playerClass.get();
    if (!pl) return;
    playerCharacterClass = pl->characterClass;
    PlayerCharacter* pc = playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    rbPlayer = body ? body->rb : vk::Ref<vk::Rigidbody>{};
    if (vk::Rigidbody* rb = rbPlayer.get()) rb->setConstraints(vk::RigidbodyConstraints::None);
    if (Movement* mv = pl->movement.get()) mv->setup();
    setCamera();

    if (!isArcadeRules() && body) {
        // Characters already chasing the player would keep running to the body he has left, so
        // each follower gets a new path to the new one. The player's own character is skipped.
        for (const auto& ref : characters) {
            PlayerCharacter* c = ref.get();
            if (!c || c == pc || !c->isFollowingPlayer) continue;
            if (vk::Transform* target = body->physicsTransform.get()) {
                if (AstarAI* ai = c->ai.get()) ai->beginPath(target, false);
                c->followTarget = target;
            }
        }
    }
    if (GameArea* area = gameArea.get()) {
        for (ItemSpawner* s : area->gameObject().getComponentsInChildren<ItemSpawner>(true)) s->setup();
        vk::Transform* bodyTransform = body ? body->physicsTransform.get() : nullptr;
        for (DistanceActivator* d : area->gameObject().getComponentsInChildren<DistanceActivator>(true))
            d->target = bodyTransform;
    }
    if (isArcadeRules() && pc) pc->setupArcadeVariables();
}

void LevelManager::setEnemyIgnorePlayer(bool val) {
    for (const auto& ref : characters)
        if (PlayerCharacter* c = ref.get(); c && !c->isPlayer) c->ignorePlayerFollow = val;
}

bool LevelManager::isEnemyFollowingPlayer() const {
    return std::any_of(characters.begin(), characters.end(), [](const vk::Ref<PlayerCharacter>& ref) {
        PlayerCharacter* c = ref.get();
        return c && c->isFollowingPlayer && c->isAlive;
    });
}

CharacterUpgrades& LevelManager::getCharacterUpgrades() const {
    // Without a loaded record (a scene built outside start-up) the callers
    // still get a set: the untouched upgrades of a new player.
    static PlayerData noRecord;
    // The reference leads into the live player record, so a change made through it changes the
    // record itself. Types other than RIFLE and SNIPER share the tank set.
    PlayerData& data = GameManager::playerData ? *GameManager::playerData : noRecord;
    switch (arcadeType) {
        case ArcadeTypes::RIFLE: return data.characterUpgrades_RIFLE;
        case ArcadeTypes::SNIPER: return data.characterUpgrades_SNIPER;
        default: return data.characterUpgrades_TANK;
    }
}

// Hazards are tracked only under campaign rules, and each at most once. The list shares ownership,
// so a listed hazard stays alive until it is removed or initLevel empties the list.
void LevelManager::addEnemyHazard(const std::shared_ptr<HazardObject>& h) {
    if (isArcadeRules() || !h) return;
    if (std::find(enemyHazards.begin(), enemyHazards.end(), h) == enemyHazards.end()) enemyHazards.push_back(h);
}

// The hazard is marked inactive before it leaves the list, because others may still hold it and
// need to see that it is over. One that is not listed is left untouched.
void LevelManager::removeEnemyHazard(const std::shared_ptr<HazardObject>& h) {
    auto it = std::find(enemyHazards.begin(), enemyHazards.end(), h);
    if (it == enemyHazards.end()) return;
    (*it)->isActive = false;
    enemyHazards.erase(it);
}

void LevelManager::delayStart() { startDelay = true; }

void LevelManager::startLevel() { levelStarted = true; }

// The event's content is not looked at: any status ends the wait, so a failed advert takes the
// loading screen down just as a finished one does.
void LevelManager::AdStatusUpdated(const void* /*sender*/, const ProgressEventArgs& /*e*/) { hideLoading(); }

// Arcade play has one track per type, while a campaign level brings its own, wave levels included,
// since isArcade is asked here and not isArcadeRules. Without an audio manager or level data,
// whatever is playing goes on.
void LevelManager::playLevelMusic() {
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) return;
    if (isArcade) {
        switch (arcadeType) {
            case ArcadeTypes::RIFLE: audio->playTrack(AudioManager::MusicTracks::ARCADE_3); break;
            case ArcadeTypes::SNIPER: audio->playTrack(AudioManager::MusicTracks::ARCADE_2); break;
            case ArcadeTypes::TANK: audio->playTrack(AudioManager::MusicTracks::ARCADE_1); break;
        }
    } else if (const LevelData* data = GameManager::currentLevelData.get()) {
        audio->playTrack(data->musicID);
    }
}
