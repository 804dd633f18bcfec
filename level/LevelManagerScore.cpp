// Score, combos and multipliers. A kill is worth the enemy's reward times the
// run's multipliers times the combo of the mode: chained rams in tank play,
// the kills of one nuke in rifle play, long and piercing shots in sniper
// play. Campaign wave levels play by arcade rules but keep no score, so every
// step that adds points looks at isArcade, not at isArcadeRules.
#include <cmath>

#include <glm/geometric.hpp>

#include "characters/CharacterBody.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerCharacterAim.h"
#include "combat/CharacterHitbox.h"
#include "game/GAMERULES.h"
#include "level/ArcadeVariables.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "ui/ScorePanel.h"
#include "ui/ScoreRewardBox.h"
#include "ui/UI_game.h"

namespace {

// Rounding in the score is half to even (the default rounding mode).
float roundEven(float v) { return std::nearbyint(v); }

constexpr float kSniperStepMs = 110.0f;
constexpr float kNoCandidate = 9999.0f;
constexpr float kTooClose = 0.1f;
constexpr int kRamVibrationMs = 48;
constexpr float kAllKilledSeconds = 2.5f;


void notifyCombo(LevelManager& m) {
    if (::UI_game* hud = m.UI_game.get())
        if (ScorePanel* panel = hud->scorePanel.get()) panel->notifyCombo();
}

}  // namespace

float LevelManager::comboFactor(const ArcadeVariables& reward, float bulletLifeTime, int32_t sniperCombo) const {
    if (reward.customScore) return 1.0f;
    switch (arcadeType) {
        case ArcadeTypes::TANK: return 1.0f + static_cast<float>(dodgeCombo);
        case ArcadeTypes::SNIPER: {
            const float steps = std::floor(roundEven(bulletLifeTime * 1000.0f) / kSniperStepMs);
            return (steps * 0.5f + 1.0f) * static_cast<float>(sniperCombo);
        }
        case ArcadeTypes::RIFLE: return 1.0f + std::ceil(static_cast<float>(nukeCombo) / 2.0f);
    }
    return 1.0f;
}

void LevelManager::increaseScore(PlayerCharacter& enemy, float bulletLifeTime, int32_t sniperCombo) {
    if (!isArcade) return;
    // An enemy spawned without its reward data is worth nothing, not a crash.
    const ArcadeVariables* reward = enemy.arcadeVariables.get();
    if (!reward) return;
    float base = reward->scoreReward * scoreMultiplier;
    if (!reward->customScore) base *= scoreMultiplierBonus;
    const bool knownMode =
        arcadeType == ArcadeTypes::TANK || arcadeType == ArcadeTypes::SNIPER || arcadeType == ArcadeTypes::RIFLE;
    if (!knownMode) {
        score += roundEven(base);
        return;
    }
    const float f = comboFactor(*reward, bulletLifeTime, sniperCombo);
    spawnScoreRewardBox(character_body::physicsPosition(enemy), base, f);
    score += roundEven(base * f);
}

void LevelManager::increaseScoreMultiplier(float value) {
    notifyCombo(*this);
    scoreMultiplier += value;
}

void LevelManager::setScoreMultiplierBonus(float value) {
    if (value > 1.0f) notifyCombo(*this);
    scoreMultiplierBonus = value;
}

void LevelManager::increaseNukeMultiplier() {
    if (isArcade) nukeCombo += 1;
}

void LevelManager::increaseDodgeMultiplier(bool increase) {
    if (!isArcadeRules()) return;
    if (increase) dodgeCombo += 1;
    vibrateOnHit(kRamVibrationMs);

    PlayerCharacter* pc = playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    if (!pc || !body) return;
    const vk::Vec3 origin = character_body::physicsPosition(*pc);
    const float range = GAMERULES::dodgeChainRange * pc->abilityDurationMultiplier;
    vk::Camera* cam = camera.get();

    PlayerCharacter* best = nullptr;
    float bestDistance = kNoCandidate;
    for (vk::Collider* c : vk::Physics::overlapSphere(origin, range)) {
        CharacterHitbox* hitbox = c->gameObject().getComponent<CharacterHitbox>();
        PlayerCharacter* other = hitbox ? hitbox->playerCharacter.get() : nullptr;
        if (!other || other == pc || !other->isAlive) continue;
        bool hitBefore = false;
        for (const vk::Ref<PlayerCharacter>& h : pc->abilityCharactersHit) hitBefore = hitBefore || h.get() == other;
        if (hitBefore) continue;
        const vk::Vec3 at = character_body::physicsPosition(*other);
        const float d = glm::distance(origin, at);
        if (d < kTooClose || d >= bestDistance) continue;
        // The player's point minus the target's on screen: the offset a stick
        // would need to point from the target back at the player, which
        // quickTurn and the aim probe turn round by half a circle.
        const vk::Vec2 off = character_aim::screenOffset(cam, at, origin);
        if (body->detectAimObstacle(off.x, off.y, at, false, 0.0f, body->physicsRadius)) continue;
        best = other;
        bestDistance = d;
    }
    if (!best) return;
    // The turn uses where both are now, the same offset as the probe.
    const vk::Vec2 off =
        character_aim::screenOffset(cam, character_body::physicsPosition(*best), character_body::physicsPosition(*pc));
    body->quickTurn(off.x, off.y);
    pc->dodgeTimer = 0.0f;
    pc->accelerateBoost(GAMERULES::dodgeSpeedArcade, false);
}

void LevelManager::spawnScoreRewardBox(const vk::Vec3& pt, float points, float multiplier) {
    const float shown = roundEven(points / 5.0f) * 5.0f;
    vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(kScoreRewardBoxPrefab, pt, vk::math::kIdentity);
    vk::GameObject* o = obj.get();
    ScoreRewardBox* box = o ? o->getComponent<ScoreRewardBox>() : nullptr;
    if (!box) return;
    box->manager = this;
    box->init(shown, multiplier);
}

void LevelManager::incrementEnemyKills() {
    numEnemiesKilled += 1.0f;
    if (numEnemiesKilled < numEnemies) return;
    if (levelType == LevelTypes::ENEMIES) {
        gameOver(false, true);
        return;
    }
    if (::UI_game* hud = UI_game.get()) hud->showFeedback("All enemies killed!", kAllKilledSeconds);
}
