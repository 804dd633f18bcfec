/*
 * Runs a coin from its appearance to its pickup. A call to init hides the model and starts a short
 * wait; update counts the wait, calls activateCoin and then moves the model up and back down.
 * Contact does nothing during the wait; afterwards the player's touch leads to collect, which
 * takes effect once.
 */
#include "combat/Coin.h"

#include <mutex>

#include "audio/AudioManager.h"
#include "characters/PlayerCharacter.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/AlignWithSurface.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/tween/ease.h"

namespace {

constexpr float kDestroySeconds = 2.0f;
// A coin appears up to this long after it was dropped, so a handful of them
// pop one after another.
constexpr float kMaxAppearanceDelay = 0.2f;

void setModelHeight(vk::GameObject* model, float y) {
    if (!model) return;
    vk::Vec3 p = model->transform().localPosition();
    p.y = y;
    model->transform().setLocalPosition(p);
}

}  // namespace

float Coin::modelScale(float coinScaling) { return (coinScaling - 1.0f) * 0.0325f + 0.125f; }

void Coin::awake() {
    manager = LevelManager::instance.get();
    if (!manager) manager = gameObject().scene().findObjectOfType<LevelManager>();
}

void Coin::init(int32_t value, float coinScaling, bool instant) {
    vk::GameObject* model = coinGraphics.get();
    if (model) {
        model->setActive(false);
        model->transform().setLocalScale(vk::Vec3(modelScale(coinScaling)));
    }
    coinValue = value;
    if (AlignWithSurface* a = align.get()) a->setup();
    activationTimer = 0.0f;
    // Even an instant coin appears in update, not here: its target of 0 is met on the next step.
    activationTimerTarget = instant ? 0.0f : vk::Random::range(0.0f, kMaxAppearanceDelay);
    activationPending = true;
}

void Coin::activateCoin() {
    activationPending = false;
    if (vk::GameObject* model = coinGraphics.get()) model->setActive(true);
    isAnimating = true;
    animTimer = 0.0f;
}

void Coin::update() {
    const float dt = vk::Time::deltaTime();
    if (activationPending) {
        activationTimer += dt;
        if (activationTimer >= activationTimerTarget) activateCoin();
        return;
    }
    if (!isAnimating) return;
    animTimer += dt;
    vk::GameObject* model = coinGraphics.get();
    // The rise ends at 0.325 seconds and the fall at 0.625. Halfway up, at 0.1625, OutCubic gives
    // 0.875 and a height of about 0.58; past the end the height is set to exactly 0, since a frame
    // rarely lands on it.
    if (animTimer < kPopUpSeconds) {
        setModelHeight(model, kPopHeight * vk::ease(vk::Ease::OutCubic, animTimer / kPopUpSeconds));
    } else if (animTimer < kPopUpSeconds + kPopDownSeconds) {
        float t = (animTimer - kPopUpSeconds) / kPopDownSeconds;
        setModelHeight(model, kPopHeight * (1.0f - vk::ease(vk::Ease::InSine, t)));
    } else {
        setModelHeight(model, 0.0f);
        isAnimating = false;
    }
}

// Stay rather than enter: a player already standing on the coin when its wait ends still collects
// it, with no need to step off and back.
void Coin::onTriggerStay(vk::Collider& other) {
    if (isCollected || activationPending) return;
    GravityHitbox* hitbox = other.gameObject().getComponent<GravityHitbox>();
    GravityObject* body = hitbox ? hitbox->gravityObject.get() : nullptr;
    PlayerCharacter* pc = body ? body->playerCharacter.get() : nullptr;
    if (pc && pc->isPlayer) collect();
}

void Coin::collect() {
    if (isCollected || activationPending) return;
    // Set first, because the object lives on for two seconds with its model hidden and keeps
    // receiving contacts, which must not pay again.
    isCollected = true;
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::COIN, 1.0f, -1);
    if (PlayerData* record = GameManager::playerData.get()) {
        // The leaderboard worker pays award coins into the same count.
        {
            // Held for the addition alone and released before the save.
            std::lock_guard<std::recursive_mutex> lock(GameManager::recordLock());
            record->profileData.numCoins += coinValue;
        }
        GameManager::Save();
    }
    if (vk::GameObject* model = coinGraphics.get()) model->setActive(false);
    if (LevelManager* m = manager.get()) m->showEffectCoin(transform().position());
    vk::destroy(gameObject(), kDestroySeconds);
}
