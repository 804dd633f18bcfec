/*
 * Drives a level from its delayed start through play to its end, a retry or another scene.
 * update() finishes the start-up, holds the player in place until startGame() sets gameStarted,
 * then runs spawns, wave breaks, the alarm and the clock. gameOver() closes the run and starts
 * gameOverDelay, during which retry() and changeScene() ignore presses until fixedUpdate() has
 * counted it down. Under arcade rules a retry clears the scene and calls setup() again, while
 * other levels reload the scene. The shared flags gameStarted, arcadeGameStarted, levelStarted and
 * isPaused decide which of these parts run.
 */
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/Item.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/LEVELS.h"
#include "game/LevelData.h"
#include "game/PlayerData.h"
#include "level/CrateSpawningArea.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "level/WaveManager.h"
#include "planets/GravityObject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/CrateSpawningBar.h"
#include "ui/FeedbackBox.h"
#include "ui/ScoreRewardBox.h"
#include "ui/UI_game.h"
#include "visuals/Effect.h"
#include "visuals/TrailSystem.h"
#include "visuals/VisionActivator.h"

namespace {

void playSound(AudioManager::SoundFiles sound) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(sound, 1.0f, -1);
}

void stopMusic() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->stopMusic();
}

}  // namespace

void LevelManager::update() {
    float dt = vk::Time::deltaTime();

    // 1. Deferred start: the arcade start check at 0.1 s, the deferred initialisation at 0.2 s.
    if (initDelayPending) {
        initDelayTimer += dt;
        // The flag is cleared before the check, so the check runs once even if it decides not to
        // start. A long frame that takes the timer from 0.05 to 0.25 passes both thresholds, and
        // the arcade check still comes before initDelayed().
        if (initDelayTimer > 0.1f && arcadeCheckPending) {
            arcadeCheckPending = false;
            if (isArcadeRules() && !isTutorial) checkLevelStart();
        }
        if (initDelayTimer > 0.2f) {
            initDelayPending = false;
            initDelayed();
        }
    }

    // 2. The player stands still, facing his start heading, until he first moves.
    PlayerCharacter* pc = playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    if (!gameStarted && isArcadeRules() && body && body->isSetup) {
        if (vk::Transform* graphics = body->graphicsTransform.get()) {
            // With rotateWeaponAim the body stays unrotated and the weapon takes the heading.
            // Otherwise only the body's yaw is set to 0, and its pitch and roll are kept.
            if (pc->rotateWeaponAim) {
                graphics->setRotation(vk::math::kIdentity);
                if (Weapon* w = pc->weapon.get())
                    w->transform().setLocalEulerAngles(vk::Vec3(0.0f, playerStartRotation, 0.0f));
            } else {
                vk::Vec3 e = graphics->eulerAngles();
                graphics->setEulerAngles(vk::Vec3(e.x, 0.0f, e.z));
            }
        }
        // Repeated every frame before the start, so any drift in x and z is undone while the
        // height stays free.
        if (vk::Transform* physics = body->physicsTransform.get())
            physics->setPosition(vk::Vec3(0.0f, physics->position().y, 0.0f));
    }

    // 3.
    if (isPaused) return;

    // 4.
    if (GameManager::awardPending && !gameStarted) showAwards(GameManager::awardCoins);

    // 5. Playing.
    if (!gameStarted) return;
    // The SPAWNS mode uses neither wave breaks nor the alarm. In the other modes a wave break
    // comes first, so the sniper alarm does not count down during it.
    if (isArcadeRules() && arcadeGameStarted) {
        if (GameManager::arcadeMode == GameManager::ArcadeModes::SPAWNS)
            updateTimedSpawns();
        else if (isWaveCD)
            updateWaveCD();
        else if (alarmTimerPending)
            updateSniperAlarm();
    }
    // The level clock stands still during tutorial animations and wave breaks, so neither uses up
    // the time limit below.
    if (!isTutorialAnimating && !isWaveCD) timePassed += dt;
    // Runs on the first playing frame, and again after stopLevel() has cleared levelStarted.
    if (!levelStarted) {
        if (::UI_game* hud = UI_game.get())
            if (vk::ui::Text* rec = hud->timerRecord.get()) rec->gameObject().setActive(false);
        levelStarted = true;
    }
    if (levelType == LevelTypes::TIME) {
        vk::ui::Text* clock = UI_game.get() ? UI_game->timer.get() : nullptr;
        // The last frame usually overshoots: with a limit of 60 and 60.02 passed, the clock is set
        // to zero rather than to -0.02. gameOver() clears gameStarted, so this branch is not
        // reached again on the next frame.
        if (timePassed >= timeLimit) {
            if (clock) clock->text = GAMERULES::formatTime(0.0f);
            gameOver(false, false);
        } else if (clock) {
            clock->text = GAMERULES::formatTime(timeLimit - timePassed);
        }
    }
}

void LevelManager::lateUpdate() {
    if (isGameOver) return;
    vk::Transform* cam = cameraTransform.get();
    PlayerCharacter* pc = playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    vk::Rigidbody* rb = rbPlayer.get();
    if (!cam || !body || !rb) return;
    vk::Transform* graphics = body->graphicsTransform.get();
    vk::Transform* lean = body->cameraRotationTransform.get();
    if (!graphics || !lean) return;

    // Turned into the axes of the graphics, so that x is the sideways speed whichever way the body
    // faces.
    vk::Vec3 v = graphics->inverseTransformDirection(rb->velocity());
    // The speed that gives the full lean: a movementSpeed of 0.5 makes it 1.7, and 1 or more makes
    // it 3.4.
    float d = pc->movementSpeed < 1.0f ? 3.4f * pc->movementSpeed : 3.4f;
    // During a knockback the last stored velocity stands in for the real one, so the shove itself
    // does not swing the camera.
    if (pc->knockback) v = lastCameraVelocity;
    // A speed of 0 leaves no range to lean in; without this the roll would be NaN.
    if (!(d > 0.0f)) return;
    // Keeps v.x / d between -1 and 1, so the roll target stays within 10 degrees either way. With
    // d = 1.7 and v.x = 0.85 it is -5 degrees.
    v = glm::clamp(v, vk::Vec3(-d), vk::Vec3(d));
    lastCameraVelocity = v;
    vk::Quat target = vk::math::euler(0.0f, 0.0f, -10.0f * v.x / d);
    // Covers a share of the remaining angle each frame, a tenth of it at 0.02 s, so the lean eases
    // in and out instead of snapping.
    lean->setLocalRotation(vk::math::slerp(lean->localRotation(), target, 5.0f * vk::Time::deltaTime()));
}

// Both timers stand still while isPaused is set, so a gameOverDelay that is running then ends only
// after movement resumes.
void LevelManager::fixedUpdate() {
    if (isPaused) return;
    float step = vk::Time::deltaTime();
    if (gameOverDelay) {
        gameOverDelayTimer += step;
        if (gameOverDelayTimer > 0.3f) gameOverDelay = false;
    }
    if (vehicleEnterCD) {
        vehicleTimer += step;
        if (vehicleTimer >= 1.0f) endVehicleCD();
    }
}

void LevelManager::onApplicationFocus(bool hasFocus) {
    // A time scale other than 1 means the game is already halted, so losing focus again does not
    // stack a second PauseBox.
    if (!hasFocus || !gameStarted || vk::Time::timeScale() != 1.0f) return;
    vk::Resources::instantiate("prefabs/UI/PauseBox");
    vk::Time::setTimeScale(0.0f);
}

// Opens the playing part of update(). Under arcade rules it also sets the other characters after
// the player; later calls do nothing, so they are not alerted twice.
void LevelManager::startGame() {
    if (gameStarted) return;
    gameStarted = true;
    if (!isArcadeRules()) return;
    for (PlayerCharacter* c : gameObject().scene().findObjectsOfType<PlayerCharacter>())
        if (!c->isPlayer) c->followPlayer(true, false, true);
}

// Starts the arcade only if the tutorial belonging to arcadeType is completed. Without player data
// ready stays true, so a missing profile does not block the start.
void LevelManager::checkLevelStart() {
    const PlayerData* data = GameManager::playerData.get();
    bool ready = true;
    if (data) {
        const auto& t = data->TutorialsData;
        switch (arcadeType) {
            case ArcadeTypes::RIFLE: ready = t.nukeTutorialCompleted; break;
            case ArcadeTypes::TANK: ready = t.vehicleBoost2TutorialCompleted; break;
            case ArcadeTypes::SNIPER: ready = t.sniperTutorialCompleted; break;
        }
    }
    if (ready) startArcade();
}

// Either spawns the units at once or prepares the waves and begins the first one. The waves have
// to be set up or loaded before initNextWave(). arcadeGameStarted is set last and turns a repeated
// call into a no-op until gameOver() or resetArcade() clears it.
void LevelManager::startArcade() {
    if (isTutorial || arcadeGameStarted) return;
    if (isArcade) {
        if (GameManager::arcadeMode == GameManager::ArcadeModes::SPAWNS) {
            spawnArcadeUnits();
        } else {
            if (WaveManager* waves = waveManager.get()) waves->setup();
            initNextWave();
        }
    } else {
        loadWaveCollection();
        initNextWave();
    }
    arcadeGameStarted = true;
}

void LevelManager::gameOver(bool /*isMenu*/, bool levelFinished) {
    // Several paths lead here, such as the time limit, finishLevel() and the end button. The first
    // one decides the result, and later calls must not record it again.
    if (isGameOver) return;
    isGameOver = true;

    // The run may end while the time scale is 0, and a delay counted in game time could not run
    // out then.
    vk::Time::setTimeScale(1.0f);
    stopMusic();
    gameOverDelay = true;
    gameOverDelayTimer = 0.0f;
    if (vk::Transform* cam = cameraTransform.get()) cam->setParent(nullptr, true);
    stopLevel();

    gameStarted = false;
    ::UI_game* hud = UI_game.get();
    if (hud) {
        if (FeedbackBox* fb = hud->feedbackText.get()) fb->hide();
        hud->endTutorial(false);
        hud->endVehicleExitTutorial();
        if (vk::ui::Button* b = hud->retrySmallBtn.get()) b->gameObject().setActive(false);
    }
    removeBullets();
    arcadeGameStarted = false;

    // Recorded before the game over screen is initialised, so that the screen opens on a result
    // that is already stored.
    recordResult(levelFinished);
    if (hud) hud->initGameOver(levelFinished);
}

// Takes the motion out of the bodies it finds without removing them. Clearing levelStarted lets
// update() repeat its first-frame step in the next run.
void LevelManager::stopLevel() {
    for (GravityObject* body : gameObject().scene().findObjectsOfType<GravityObject>()) {
        if (vk::Rigidbody* rb = body->rb.get()) {
            rb->setVelocity(vk::Vec3(0.0f));
            rb->setAngularVelocity(vk::Vec3(0.0f));
        }
    }
    levelStarted = false;
}

void LevelManager::removeBullets() {
    for (Bullet* b : gameObject().scene().findObjectsOfType<Bullet>(true)) vk::destroy(b->gameObject());
}

void LevelManager::finishLevel() { gameOver(false, true); }

void LevelManager::levelEndPressed() {
    if (::UI_game* hud = UI_game.get()) {
        if (vk::ui::Button* b = hud->endLevelBtn.get()) b->gameObject().setActive(false);
        hud->isNotifyingEnd = false;
    }
    gameOver(false, true);
}

// gameStarted is cleared before anything is torn down, so update() does not run its playing part
// on a half-cleared level.
void LevelManager::retry() {
    if (gameOverDelay) return;
    playSound(AudioManager::SoundFiles::TAP);
    stopMusic();
    gameStarted = false;
    stopLevel();
    if (isArcadeRules()) {
        showLoading(LoadingScreen::LoadingTypes::LEVEL, false, false);
        resetArcade();
        spawnHazards();
    } else {
        showLoading(LoadingScreen::LoadingTypes::LEVEL, true, true);
        vk::SceneManager::load(vk::SceneManager::activeScene());
    }
}

// Rebuilds the arcade in the same scene. The order matters: old objects go first, then the
// counters return to their starting values, and setup() comes last so that what it creates is
// neither destroyed nor reset here.
void LevelManager::resetArcade() {
    if (isTutorial) return;
    vk::Scene& scene = gameObject().scene();

    // 1. Everything the run made goes.
    for (const vk::Ref<TrailSystem>& t : {trailSystemTanks, trailSystemVehicles})
        if (TrailSystem* ts = t.get()) ts->reset();
    for (GravityObject* g : scene.findObjectsOfType<GravityObject>(true)) vk::destroy(g->gameObject());
    for (ScoreRewardBox* b : scene.findObjectsOfType<ScoreRewardBox>(true)) vk::destroy(b->gameObject());
    for (VisionActivator* v : scene.findObjectsOfType<VisionActivator>(true)) vk::destroy(v->gameObject());
    for (Item* i : scene.findObjectsOfType<Item>(true)) vk::destroy(i->gameObject());

    // 2. Effects left running.
    if (isArcade) {
        for (Effect* e : scene.findObjectsOfType<Effect>()) {
            // Effects that start by themselves are left running, since switching them off here
            // would leave them inactive in the next run.
            if (e->playOnStart || e->speedUpOnStart) continue;
            e->StopEffects();
            e->gameObject().setActive(false);
        }
    } else {
        for (vk::ParticleSystem* ps : scene.findObjectsOfType<vk::ParticleSystem>()) {
            ps->stop();
            ps->gameObject().setActive(false);
        }
    }

    // 3. Crate areas.
    if (GameArea* area = gameArea.get()) {
        for (CrateSpawningArea* c : area->gameObject().getComponentsInChildren<CrateSpawningArea>(true)) {
            // Progress is cleared before it is enabled again, and playerEntered is dropped so that
            // an area does not carry the old run's visit into the new one.
            c->resetProgress();
            c->playerEntered = false;
            c->enableProgress();
        }
    }
    if (::UI_game* hud = UI_game.get())
        if (CrateSpawningBar* bar = hud->crateSpawningBar.get()) bar->gameObject().setActive(false);

    // 4. Counters.
    detectedVehicle = {};
    gameStarted = playerInVehicle = arcadeGameStarted = waveLevelEnded = isWaveCD = false;
    // Arms the start check again. update() looks at it only while initDelayPending is set.
    arcadeCheckPending = true;
    currentWaveNumber = 1;
    currentWaveKills = 0.0f;
    numEnemiesSpawned = spawnPointCounter = 0;
    if (WaveManager* waves = waveManager.get()) waves->isActive = false;

    // 5. Set up again, without the warm-up.
    setup();
}

void LevelManager::nextLevel() {
    LevelData* data = GameManager::currentLevelData.get();
    // Returns before the tap sound below, because showLevelSelect() goes through changeScene(),
    // which plays its own.
    if (!data || !data->hasNextLevel) {
        showLevelSelect();
        return;
    }
    playSound(AudioManager::SoundFiles::TAP);
    if (GameManager::areaID == 0) GameManager::areaID = 1;
    int next = data->nextLevelIndex;
    // The new index is stored and saved before the load, so the saved progress already points at
    // the next level. An index of 4 ends the scene path in "4".
    GameManager::levelIndex = next;
    GameManager::Save();
    showLoading(LoadingScreen::LoadingTypes::LEVEL, true, false);
    GameManager::showLevelMessage = true;
    vk::SceneManager::load("Scenes/CAMPAIGN/" + LEVELS::getLevelPath() + std::to_string(next));
}

// The common way out to the menus. A press during gameOverDelay is dropped without sound or
// loading screen, so a tap meant for the fight does not leave the level.
void LevelManager::changeScene(const std::string& scene, bool increaseHint) {
    if (gameOverDelay) return;
    playSound(AudioManager::SoundFiles::TAP);
    showLoading(LoadingScreen::LoadingTypes::DEFAULT, true, increaseHint);
    vk::SceneManager::load(scene);
}

void LevelManager::showLevelSelect() { changeScene(isArcade ? "ArcadeSelect" : "LevelSelect", false); }

void LevelManager::showMenu() { changeScene("ArcadeSelect", false); }

void LevelManager::LevelSelectManager() { changeScene("Menu", true); }

void LevelManager::exit() {
    // isArcade is tested first, so an arcade run goes to ArcadeSelect even if its levelType is
    // WAVES.
    const char* scene = isArcade                        ? "ArcadeSelect"
                        : levelType == LevelTypes::WAVES ? "ArcadeLevelSelect"
                                                         : "LevelSelect";
    changeScene(scene, true);
}

void LevelManager::exitTapped() {
    playSound(AudioManager::SoundFiles::TAP);
    exit();
}

void LevelManager::showCharacters() { changeScene("CharacterSelect", true); }

void LevelManager::showProfile() {
    if (gameOverDelay) return;
    playSound(AudioManager::SoundFiles::TAP);
    vk::Resources::instantiate("prefabs/UI/ProfileBox");
    vk::log::debug("LevelManager: the profile box opens without its screen's set-up");
}

// With skipTutorial set nothing happens here. Otherwise arcade rules lead back to the selection,
// and the campaign goes to its level 1 with the stored level message emptied.
void LevelManager::endTutorial() {
    if (GameManager::skipTutorial) return;
    showLoading(LoadingScreen::LoadingTypes::DEFAULT, true, false);
    if (isArcadeRules()) {
        vk::SceneManager::load("ArcadeSelect");
        return;
    }
    playSound(AudioManager::SoundFiles::TAP);
    if (LevelData* data = GameManager::currentLevelData.get()) data->levelMessage.clear();
    vk::SceneManager::load("Scenes/CAMPAIGN/" + LEVELS::getLevelPath() + "1");
}

void LevelManager::pauseGame(bool state) { vk::Time::setTimeScale(state ? 0.0f : 1.0f); }

// Unlike pauseGame(), this leaves the time scale alone: isPaused stops the playing part of
// update() and the timers of fixedUpdate(), and the characters are halted one by one. The flag is
// set even when there is no game area.
void LevelManager::pauseMovement(bool state) {
    isPaused = state;
    GameArea* area = gameArea.get();
    if (!area) return;
    for (PlayerCharacter* c : area->gameObject().getComponentsInChildren<PlayerCharacter>()) {
        // The dead are passed over in both directions, so resuming does not set them moving again.
        if (!c->isAlive) continue;
        if (state)
            c->stopMovement(false, false);
        else
            c->resumeMovement();
    }
}
