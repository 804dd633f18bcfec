/*
 * Sets how many main objectives a level asks for and makes enemies aware of the player. Alarm
 * triggers and noises go through alertNearbyEnemies(), which picks listeners by distance and, if
 * asked, by walls between. The sniper countdown ends in alertEnemies(), which reaches across the
 * whole scene instead. Both paths end in followPlayer() on the characters concerned.
 */
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "game/GAMERULES.h"
#include "level/AlarmTrigger.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/text.h"
#include "ui/FeedbackBox.h"
#include "ui/UI_game.h"

namespace {

constexpr float kMessageSeconds = 2.5f;
// The line of a noise is swept this thick for walls.
constexpr float kNoiseRadius = 0.2f;
constexpr int kCountdownShown = 5;

void playSound(AudioManager::SoundFiles sound) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(sound, 1.0f, -1);
}

// Prefers the position of the physics body and falls back to the character's own transform when
// either link is missing.
vk::Vec3 physicsPosition(const PlayerCharacter& c) {
    if (GravityObject* body = c.gravityObject.get())
        if (vk::Transform* t = body->physicsTransform.get()) return t->position();
    return c.transform().position();
}

// Players, the already alerted, and flying and fixed units hear nothing.
bool canBeAlerted(const PlayerCharacter& c) {
    using T = PlayerCharacter::CharacterTypes;
    return !c.isPlayer && !c.isFollowingPlayer && c.isAlive && c.characterType != T::AIR &&
           c.characterType != T::TURRET;
}

}  // namespace

void LevelManager::setupMainObjective() {
    numMainObjectiveCompleted = 0.0f;
    // A boss level needs one completion and counts nothing in the area. Any other objective is
    // turned into TARGETS below, so three marked hitboxes give a target of 3.
    if (mainObjective == MainObjectiveTypes::BOSS) {
        mainObjectiveTarget = 1.0f;
        return;
    }
    // Hostages come with their pick-up; until a level can hold one, the
    // objective is the targets. Counted afresh, so that a second
    // initialisation does not add the same targets again.
    mainObjective = MainObjectiveTypes::TARGETS;
    mainObjectiveTarget = 0.0f;
    GameArea* area = gameArea.get();
    if (!area) return;
    for (ObstacleHitbox* h : area->gameObject().getComponentsInChildren<ObstacleHitbox>())
        if (h->isMainObjective) mainObjectiveTarget += 1.0f;
    // A tutorial without marked targets counts the soldiers of its first steps.
    if (mainObjectiveTarget == 0.0f)
        if (vk::Transform* first = area->tutorialObjects1.get())
            mainObjectiveTarget =
                static_cast<float>(first->gameObject().getComponentsInChildren<PlayerCharacter>(true).size());
}

void LevelManager::triggerAlarm(AlarmTrigger& t) {
    // Only a trigger marked triggerOnce is spent after its first alarm; others fire on each call.
    if (t.alarmTriggered && t.triggerOnce) return;
    if (!t.message.empty())
        if (::UI_game* hud = UI_game.get()) hud->showFeedback(t.message, kMessageSeconds);
    t.alarmTriggered = true;
    playSound(AudioManager::SoundFiles::ALARM);
    // ignoreAll is true, so walls do not shield anyone within alarmRange. The alert sound is off
    // because the alarm has just been played.
    alertNearbyEnemies(t.transform().position(), t.alarmRange, true, true, false, false);
}

void LevelManager::alertNearbyEnemies(const vk::Vec3& origin, float radius, bool ignoreObstacles, bool ignoreAll,
                                      bool playAlertSound, bool checkForTargets) {
    // Collect first: an alerted enemy may change what the overlap would see.
    std::vector<vk::Ref<PlayerCharacter>> heard;
    for (vk::Collider* c : vk::Physics::overlapSphere(origin, radius)) {
        CharacterHitbox* hb = c->getComponent<CharacterHitbox>();
        PlayerCharacter* pc = hb ? hb->playerCharacter.get() : nullptr;
        if (!pc || !canBeAlerted(*pc)) continue;
        bool listed = false;
        // A character with several hitboxes inside the sphere turns up once per collider, but must
        // be alerted only once.
        for (const vk::Ref<PlayerCharacter>& r : heard) listed = listed || r.get() == pc;
        if (listed) continue;
        // With ignoreAll set the wall test is skipped entirely, and ignoreObstacles then has no
        // effect.
        if (!ignoreAll &&
            obstacleBetweenPoints(origin, physicsPosition(*pc), kNoiseRadius, ignoreObstacles, false, false, nullptr,
                                  false))
            continue;
        heard.emplace_back(pc);
    }
    // Checked again here, because alerting one character may already have set another one
    // following or removed it.
    for (const vk::Ref<PlayerCharacter>& r : heard)
        if (PlayerCharacter* pc = r.get(); pc && !pc->isFollowingPlayer)
            pc->followPlayer(playAlertSound, false, checkForTargets);
}

// Takes no account of distance, walls or character type; only players are left out.
void LevelManager::alertEnemies() {
    for (PlayerCharacter* c : gameObject().scene().findObjectsOfType<PlayerCharacter>())
        if (!c->isPlayer) c->followPlayer(true, false, true);
    playSound(AudioManager::SoundFiles::ALARM);
}

void LevelManager::updateSniperAlarm() {
    alarmTimer += vk::Time::deltaTime();
    ::UI_game* hud = UI_game.get();
    const int left = static_cast<int>(std::ceil(GAMERULES::sniperAlarmTimer - alarmTimer));
    if (left <= kCountdownShown && hud) hud->showFeedback("Alarm: " + std::to_string(left), kMessageSeconds);
    if (alarmTimer < GAMERULES::sniperAlarmTimer) return;
    // Cleared so that the alarm goes off once. The frame that reaches the limit has just shown a
    // countdown of 0 or less, which is why the text is emptied before the enemies are alerted.
    alarmTimerPending = false;
    if (FeedbackBox* box = hud ? hud->feedbackText.get() : nullptr)
        if (vk::ui::Text* text = box->text.get()) text->text.clear();
    alertEnemies();
}
