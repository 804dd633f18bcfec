/*
 * Runs a zone where the player's time inside fills a bar, and a full bar notifies the level
 * manager. The area is either enabled or closed: update adds progress while he is inside an
 * enabled area, and resetProgress closes it once the target is reached. In the SPAWNS arcade mode
 * a countdown then reopens it through enableProgress. Entering, leaving, closing and reopening
 * each bring the smoke, icon and ring into line with the new state.
 */
#include "level/CrateSpawningArea.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"
#include "ui/CrateSpawningBar.h"
#include "ui/TargetCircle.h"
#include "ui/UI_game.h"

namespace {

// A full turn takes four seconds.
constexpr float kIconDegreesPerSecond = 90.0f;
// The smoke signal thins out while the player stands inside and settles
// back once he leaves.
constexpr float kSmokeInsideSpeed = 1.5f;
constexpr float kSmokeOutsideSpeed = 0.5f;

void show(const vk::Ref<vk::GameObject>& obj, bool visible) {
    if (vk::GameObject* o = obj.get()) o->setActive(visible);
}

void circleColor(const vk::Ref<TargetCircle>& circle, TargetCircle::CircleColors color) {
    if (TargetCircle* c = circle.get()) c->setupColor(color);
}

::UI_game* hudOf(const vk::Ref<LevelManager>& manager) {
    LevelManager* m = manager.get();
    return m ? m->UI_game.get() : nullptr;
}

}  // namespace

void CrateSpawningArea::awake() {
    manager = LevelManager::instance.get();
    if (!manager) manager = gameObject().scene().findObjectOfType<LevelManager>();
}

void CrateSpawningArea::start() {
    // The template wires its parts after adding the area, so the first
    // enabling waits until they are all there.
    if (!manager) manager = gameObject().scene().findObjectOfType<LevelManager>();
    // The smoke's object is activated before enableProgress, which plays the effect on it.
    if (vk::ParticleSystem* s = smoke.get()) s->gameObject().setActive(true);
    enableProgress();
}

void CrateSpawningArea::enableProgress() {
    show(itemGraphics, true);
    isEnabled = true;
    if (vk::WorldText* t = timerText.get()) t->text.clear();
    circleColor(targetCircle, TargetCircle::CircleColors::BLUE);
    if (vk::ParticleSystem* s = smoke.get()) s->play();
}

void CrateSpawningArea::update() {
    const float dt = vk::Time::deltaTime();
    if (vk::GameObject* icon = itemGraphics.get()) {
        vk::Transform& t = icon->transform();
        t.rotate(t.up(), kIconDegreesPerSecond * dt, vk::Space::World);
    }
    LevelManager* m = manager.get();
    // Progress and the countdown both stand still before the game starts and after it ends; only
    // the icon above keeps turning.
    if (!m || !m->gameStarted || m->isGameOver) return;

    if (vk::WorldText* text = timerText.get()) {
        if (vk::Transform* cam = m->cameraTransform.get()) {
            vk::Transform& t = text->transform();
            const vk::Vec3 away = t.position() - cam->position();
            // The text looks along the line from camera to text, with the area's up as the hint.
            // When the two points nearly coincide there is no direction to use, so the old
            // rotation stays.
            if (glm::length(away) > 1e-5f) t.setRotation(vk::math::lookRotation(away, transform().up()));
        }
    }

    // Leaving does not clear progress. With a target of 5 seconds, a player who leaves after 3
    // needs only 2 more on his return.
    if (playerEntered && isEnabled) {
        progress += dt;
        if (::UI_game* hud = m->UI_game.get())
            if (CrateSpawningBar* bar = hud->crateSpawningBar.get()) bar->updateProgress(progress, progressTargetSeconds);
        if (progress >= progressTargetSeconds) {
            m->crateSpawningReady();
            resetProgress();
        }
    } else if (!isEnabled && GameManager::arcadeMode == GameManager::ArcadeModes::SPAWNS) {
        // In other modes resetTimer does not advance, so update does not reopen a closed area.
        resetTimer += dt;
        // Rounding the elapsed time makes the text step in whole seconds: with a target of 30 and
        // 12.4 elapsed it shows 18. The same value decides the reopening, so zero comes at about
        // 29.5 seconds.
        const float left = resetTimerTarget - std::nearbyint(resetTimer);
        if (vk::WorldText* text = timerText.get()) text->text = GAMERULES::formatTimeShort(left);
        if (left <= 0.0f) enableProgress();
    }
}

void CrateSpawningArea::resetProgress() {
    resetTimer = 0.0f;
    isEnabled = false;
    progress = 0.0f;
    // isEnabled must already be false here, so that playerExit takes its closed branch, stopping
    // the smoke and setting the default ring. It also clears playerEntered, so playerEnter has to
    // be called again after the area reopens.
    playerExit();
    show(itemGraphics, false);
}

void CrateSpawningArea::playerEnter() {
    // Repeated calls while he is inside change nothing, and a call during the closed time is
    // dropped, not remembered.
    if (!isEnabled || playerEntered) return;
    if (vk::ParticleSystem* s = smoke.get()) {
        s->stop();
        s->simulationSpeed = kSmokeInsideSpeed;
    }
    show(itemGraphics, false);
    playerEntered = true;
    if (::UI_game* hud = hudOf(manager)) hud->beginCrateSpawning();
    circleColor(targetCircle, TargetCircle::CircleColors::GREEN);
}

void CrateSpawningArea::playerExit() {
    playerEntered = false;
    if (::UI_game* hud = hudOf(manager)) hud->endCrateSpawning();
    vk::ParticleSystem* s = smoke.get();
    if (s) s->simulationSpeed = kSmokeOutsideSpeed;
    if (isEnabled) {
        circleColor(targetCircle, TargetCircle::CircleColors::BLUE);
        if (s) s->play();
    } else {
        if (s) s->stop();
        circleColor(targetCircle, TargetCircle::CircleColors::DEFAULT);
    }
}
